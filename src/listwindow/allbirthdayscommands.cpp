// The list window's commands: adding and removing with undo, closing, printing.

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

// ----- adding, removing, undo -----

void AllBirthdaysController::addBirthday()
{
    // The typed text has to be taken first, because inserting re-sorts the rows and opens an
    // editor on the new one.
    if (!endEditing()) {
        beep();
        return;
    }
    // QUndoStack takes ownership of the command and runs its redo() at once, so pushing it is what
    // carries out the change.
    m_undoStack->push(new AddBirthdayCommand(*this));
}

QMEventPtr AllBirthdaysController::insertEmptyBirthday()
{
    const QMEventPtr birthday = Birthday::emptyBirthday();
    m_store.addBirthday(birthday);
    // The store's notification has re-sorted the list; make sure of it when that was deferred.
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    updateOrderAndSelection();
    // Looked up only after the sort, since the order decides where the new row lands. A row of -1
    // means the list does not show it, and no editor opens.
    const int row = m_model->rowOfBirthday(birthday);
    if (row >= 0)
        startEditing(row, ListColumn::Name);
    return birthday;
}

void AllBirthdaysController::takeBackBirthday(const QMEventPtr& birthday)
{
    abortEditing();
    m_store.removeBirthday(birthday);
}

void AllBirthdaysController::clear()
{
    // Unlike endEditing(), this cannot refuse, so an unreadable date in an open editor does not
    // hold up the removal.
    abortEditing();
    const QMEventList selected = selectedBirthdays();
    if (selected.isEmpty())
        return;
    // All or nothing: three list-file birthdays selected with one address-book event give a beep,
    // and none of the four is removed. validateActions() disables the button and the action in
    // that case, but direct calls still come through here.
    for (const QMEventPtr& event : selected) {
        if (event->storeLocation() == AddressBookLocation) {
            beep();
            return;
        }
    }
    m_undoStack->push(new RemoveBirthdaysCommand(*this, selected));
}

void AllBirthdaysController::takeOutBirthdays(const QMEventList& birthdays)
{
    abortEditing();
    // Cleared while the rows still exist, so that no selection is carried over to the rows that
    // move up.
    m_table->clearSelection();
    m_store.removeBirthdays(birthdays);
    // The row that took the place of the removed ones is next for the keyboard.
    if (m_table->hasFocus())
        m_table->selectCurrentIfNothingSelected();
}

void AllBirthdaysController::putBackBirthdays(const QMEventList& birthdays)
{
    abortEditing();
    m_store.addBirthdays(birthdays);
    // Has to follow the adding, because selectBirthdays() skips events that the list does not
    // hold.
    selectBirthdays(birthdays, false);
    scrollToSelection();
}

void AllBirthdaysController::undo()
{
    // The open edit is settled before the stack is asked, since a step can remove or move the row
    // being edited.
    if (!endEditing()) {
        beep();
        return;
    }
    if (m_undoStack->canUndo())
        m_undoStack->undo();
}

void AllBirthdaysController::redo()
{
    if (!endEditing()) {
        beep();
        return;
    }
    if (m_undoStack->canRedo())
        m_undoStack->redo();
}

// ----- closing -----

void AllBirthdaysController::closeWindow()
{
    m_window->close();
}

bool AllBirthdaysController::windowShouldClose()
{
    // The window asks this through the hook set in buildWindow(); false keeps it open, with the
    // edit still there to be corrected.
    if (!endEditing()) {
        beep();
        return false;
    }
    return true;
}

void AllBirthdaysController::windowWillClose()
{
    abortEditing();
    m_store.saveToDefaultLocation(this, true);
}

// ----- printing -----

void AllBirthdaysController::printInfo(QPrinter& printer)
{
    TablePrinter::setUpPage(printer);
}

void AllBirthdaysController::printTo(QPrinter& printer) const
{
    TablePrinter::print(printer, *m_model, m_table->font());
}

void AllBirthdaysController::printMe()
{
    // Made on the first print and then kept, so choices made in the dialog are still there for the
    // next one.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printInfo(*m_printer);
    }
    auto* dialog = new QPrintDialog(m_printer.get(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the printing has to hang on the accepted signal. The page is set
    // up again there because the dialog may have changed the printer's settings.
    connect(dialog, &QDialog::accepted, this, [this] {
        printInfo(*m_printer);
        printTo(*m_printer);
    });
    dialog->open();
}
