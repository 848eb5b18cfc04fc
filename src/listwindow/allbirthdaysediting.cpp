// Editing in the list window: starting, committing and ending edits, and the keys of the
// cell editor.

#include "listwindow/allbirthdayscontroller.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/allbirthdaystable.h"
#include "listwindow/responderchangewindow.h"
#include "listwindow/tableprinter.h"
#include "listwindow/undocommands.h"
#include "model/birthday.h"
#include "model/qmaddressbookevent.h"
#include "addressbook/addressbook.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

// ----- editing -----

bool AllBirthdaysController::isEditing() const
{
    return m_delegate->isEditing();
}

// Tells the caller whether the list may go on. No open editor counts as success and unreadable
// text as failure. Once the text is read, the answer is true even if setObjectValue turns the
// value down, so true does not mean that the event changed.
bool AllBirthdaysController::endEditing()
{
    // A valid index marks an edit still waiting for reopenRefusedEdit, which clears it. Until then
    // nothing counts as ended, although no editor may be open.
    if (m_refusedEdit.isValid())
        return false;
    if (!m_delegate->isEditing())
        return true;
    QVariant value;
    if (!m_delegate->editedValue(&value))
        return false;
    const QModelIndex index = m_delegate->editedIndex();
    setObjectValue(index.row(), index.column(), value);
    return true;
}

void AllBirthdaysController::abortEditing()
{
    // The focus has to be read while the editor still exists. It passes to the table only if the
    // editor had it, so an abort caused by a refresh does not pull the keyboard out of another
    // widget.
    const bool hadFocus = m_delegate->editor() && m_delegate->editor()->hasFocus();
    m_delegate->abortEditing();
    if (hadFocus)
        m_table->setFocus();
}

// Decides before an editor opens. The name of an address book event is handed to the person opener
// and never edited in the cell, even when no opener is set; a date that the address book refuses
// ends here with the alert from refuseDateChange.
bool AllBirthdaysController::shouldEditIndex(const QModelIndex& index)
{
    const QMEventPtr event = m_model->birthdayAtRow(index.row());
    if (event && index.column() == ListColumn::Name &&
        event->storeLocation() == AddressBookLocation) {
        if (m_personOpener)
            m_personOpener(event);
        return false;
    }
    if (event && index.column() == ListColumn::Date && refuseDateChange(*event))
        return false;
    return true;
}

// Besides answering, this shows the alert, so each call that returns true costs the user one
// dialog. Events that are not QMAddressBookEvent are never refused, and an empty text from the
// address book means that the change is allowed.
bool AllBirthdaysController::refuseDateChange(const QMEvent& event)
{
    const auto* person = dynamic_cast<const QMAddressBookEvent*>(&event);
    if (!person)
        return false;
    const QString refusal = m_addressBook.dateChangeRefusal(person->addressBookUID());
    if (refusal.isEmpty())
        return false;
    m_dialogs.runAlert({Dialogs::AlertStyle::Informational,
                        tr("The date of %1 cannot be changed here").arg(event.name()), refusal, {}});
    return true;
}

void AllBirthdaysController::setPersonOpener(std::function<void(const QMEventPtr&)> opener)
{
    m_personOpener = std::move(opener);
}

// Writes one cell into its event and then brings everything that depends on it up to date: the
// notice to others, the row, the statistics and the order. It returns false before any of that
// when the row has no event, the column cannot be written, the value has the wrong type or the
// date is refused.
bool AllBirthdaysController::setObjectValue(int row, int column, const QVariant& value)
{
    const QMEventPtr event = m_model->birthdayAtRow(row);
    if (!event)
        return false;
    const DateComponents today = QMEvent::currentDateComponents();
    // The event is changed in place, so its old age must be taken before the setter runs. If the
    // age goes from 45 to 35, updateStatsForChange lowers the sum by 10 and leaves the count
    // alone.
    const std::optional<qint64> ageBefore = countedAge(*event, today);
    switch (column) {
    case ListColumn::Name: {
        auto* birthday = dynamic_cast<Birthday*>(event.get());
        if (!birthday)
            return false;
        birthday->setName(value.toString());
        break;
    }
    case ListColumn::Date:
        // Anything but DateComponents is turned down, because value() would otherwise yield a
        // default date and overwrite the real one.
        if (value.metaType() != QMetaType::fromType<DateComponents>())
            return false;
        // Committing the date the event already has raises no alert. An event without a date
        // differs from any value, so it is asked about.
        if (!(event->dateComponents() == value.value<DateComponents>()) && refuseDateChange(*event)) {
            m_model->refreshRow(row);
            return false;
        }
        event->setDateComponents(value.value<DateComponents>());
        break;
    case ListColumn::Active:
        event->setActive(value.toBool());
        break;
    case ListColumn::Locked:
        event->setLocked(value.toBool());
        break;
    default:
        return false;
    }
    // The controller names itself as sender; birthdayChanged ignores such notices, so its own edit
    // does not force a full update.
    m_store.notifications().post(Notifications::BirthdayChanged, this);
    m_model->refreshRow(row);
    updateStatsForChange(ageBefore, countedAge(*event, today), today);
    const qint64 key = sortKey();
    // A check box cannot move the row while the list is sorted by something else. With the list
    // sorted by name, a click on Active ends here and leaves no re-sort pending.
    if ((column == ListColumn::Active && key != ListColumn::Active) ||
        (column == ListColumn::Locked && key != ListColumn::Locked))
        return true;
    // One changed event can be moved alone by resortChangedBirthday. If a second one changes
    // before the order is updated, that shortcut no longer holds and the whole list must be
    // sorted.
    if (!m_tableViewNeedsUpdate || m_changedBirthday == event) {
        m_changedBirthday = event;
        m_changedRow = row;
    } else {
        m_needsFullUpdate = true;
    }
    m_tableViewNeedsUpdate = true;
    if (m_tableWillContinueEditing)
        m_tableWillContinueEditing = false;
    else
        updateOrderAndSelection();
    return true;
}

void AllBirthdaysController::editorKey(BirthdayDelegate::Key key)
{
    switch (key) {
    case BirthdayDelegate::Key::Return: {
        QVariant value;
        if (!m_delegate->editedValue(&value)) {
            beep();
            return;
        }
        // Row, column and value are all taken before the editor closes, since they describe the
        // edit that abortEditing ends.
        const QModelIndex index = m_delegate->editedIndex();
        m_delegate->abortEditing();
        m_table->setFocus();
        setObjectValue(index.row(), index.column(), value);
        // Catches up on an order that an earlier Tab postponed, for instance when the name was
        // changed, Tab pressed and the new date then refused, so that setObjectValue returned
        // early. With nothing pending it does nothing.
        updateOrderAndSelection();
        return;
    }
    case BirthdayDelegate::Key::AltReturn:
        beep();
        return;
    case BirthdayDelegate::Key::Tab:
        continueEditing(true);
        return;
    case BirthdayDelegate::Key::Backtab:
        continueEditing(false);
        return;
    }
}

// Commits the open cell and opens the next text cell of the same row, passing over the other
// columns. With no text column left in that direction the editor simply stays open; there is no
// step to another row.
void AllBirthdaysController::continueEditing(bool forward)
{
    if (!m_delegate->isEditing())
        return;
    const QModelIndex index = m_delegate->editedIndex();
    int target = -1;
    if (forward) {
        for (int column = index.column() + 1; column < ListColumn::Count && target < 0; ++column)
            if (AllBirthdaysModel::isTextColumn(column))
                target = column;
    } else {
        for (int column = index.column() - 1; column >= 0 && target < 0; --column)
            if (AllBirthdaysModel::isTextColumn(column))
                target = column;
    }
    if (target < 0)
        return;
    QVariant value;
    if (!m_delegate->editedValue(&value)) {
        beep();
        return;
    }
    const int row = index.row();
    m_delegate->abortEditing();
    // Holds back the re-sort in setObjectValue, so that the row number still means the same event
    // when the next editor opens. The pending order stays marked in m_tableViewNeedsUpdate.
    m_tableWillContinueEditing = true;
    setObjectValue(row, index.column(), value);
    // A value that needs no re-sort leaves the flag for the next commit; it is about this one.
    m_tableWillContinueEditing = false;
    startEditing(row, target);
}

void AllBirthdaysController::reopenRefusedEdit(const QPersistentModelIndex& index,
                                               const QString& text)
{
    // Cleared first, so that endEditing is no longer blocked even when the edit cannot be
    // reopened. The persistent index follows its row through moves and turns invalid if the row is
    // removed.
    m_refusedEdit = QPersistentModelIndex();
    if (!index.isValid() || isEditing() || !m_window->isVisible())
        return;
    startEditing(index.row(), index.column());
    if (QLineEdit* editor = m_delegate->editor())
        editor->setText(text);
}

void AllBirthdaysController::startEditing(int row, int column)
{
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    m_table->setCurrentIndex(index);
    m_table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    m_table->scrollTo(index);
    m_table->edit(index);
    // The view may decline to open an editor, so the pointer is tested before use.
    if (QLineEdit* editor = m_delegate->editor()) {
        editor->setFocus();
        editor->selectAll();
    }
}
