// The list window's refreshes: the order from the store, one moved row, the statistics and
// the address book's problems.

#include "addressbook/addressbook.h"
#include "listwindow/allbirthdayscontroller.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/allbirthdaystable.h"
#include "listwindow/responderchangewindow.h"
#include "listwindow/tableprinter.h"
#include "listwindow/undocommands.h"
#include "model/birthday.h"
#include "model/qmaddressbookevent.h"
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
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// ----- refreshing -----

void AllBirthdaysController::updateBirthdays()
{
    // The full refresh: the order is computed anew from the store and all marks for pending
    // changes are cleared. It does not restore the selection; updateOrderAndSelection does that
    // around it.
    const QMEventList events = m_store.events();
    const QMEventList sorted = sortedEvents(events, sortKey(), sortOrder(), *m_nameRanking);
    // An open editor belongs to a row that may be about to move or vanish, so it is closed before
    // the model changes.
    abortEditing();
    // The store replaces its list on every change of its members, so the same list is the
    // same events.
    const bool sameEvents = events.constData() == m_sortedStoreEvents.constData() &&
                            events.size() == m_sortedStoreEvents.size() &&
                            m_model->rowCount() == events.size();
    m_model->setBirthdays(sorted, sameEvents);
    // Keeping this copy also keeps the shared data alive, so its address cannot be reused by
    // another list and the comparison of pointers stays meaningful.
    m_sortedStoreEvents = events;
    m_changedBirthday.reset();
    m_needsFullUpdate = false;
    updateStats();
    m_tableViewNeedsUpdate = false;
}

// The cheap way after one edit: moves a single row instead of sorting the list. It returns false,
// with nothing changed, when the store's list is another one, more than one event changed or the
// event is not found; the caller then does a full update.
bool AllBirthdaysController::resortChangedBirthday()
{
    const QMEventList events = m_store.events();
    if (m_needsFullUpdate || !m_changedBirthday ||
        events.constData() != m_sortedStoreEvents.constData() ||
        events.size() != m_sortedStoreEvents.size())
        return false;
    // The remembered row is tried first and is trusted only if it still shows the event; otherwise
    // the event is searched for.
    const int row = m_model->birthdayAtRow(m_changedRow) == m_changedBirthday
                        ? m_changedRow
                        : m_model->rowOfBirthday(m_changedBirthday);
    // The search also accepts an equal event, but moving the row of another object would be wrong,
    // so the object itself is required.
    if (row < 0 || m_model->birthdayAtRow(row) != m_changedBirthday)
        return false;
    abortEditing();
    const qint64 key = sortKey();
    int target = row;
    // With no column to sort by, the target stays the present row and moveBirthday just refreshes
    // it.
    if (ListColumn::isSortKey(key)) {
        const auto comparator = ListColumn::columns[size_t(key)].comparator;
        const bool descending = sortOrder() == 1;
        const QMEventList& shown = m_model->birthdays();
        const QMEvent& changed = *m_changedBirthday;
        // The others keep their order; the changed one goes after those it does not precede.
        auto before = [&](const QMEventPtr& other) {
            const int c = (changed.*comparator)(*other);
            return descending ? c > 0 : c < 0;
        };
        // Searches positions among the other rows, as if the changed one were taken out; the
        // result is its row after the move.
        int low = 0;
        int high = int(shown.size()) - 1;
        while (low < high) {
            const int mid = (low + high) / 2;
            // Skips the changed row. In 1 9 3 4 with the 9 changed at row 1, mid 1 reads row 2
            // (the 3) and mid 2 reads row 3 (the 4). Neither comes after 9, so the target is 3 and
            // the rows become 1 3 4 9.
            const int at = mid < row ? mid : mid + 1;
            if (before(shown[at]))
                high = mid;
            else
                low = mid + 1;
        }
        target = low;
    }
    m_model->moveBirthday(row, target);
    m_changedBirthday.reset();
    m_tableViewNeedsUpdate = false;
    return true;
}

void AllBirthdaysController::addressBookEventsChanged(const QMEventList& events)
{
    // When the rows cannot be updated where they are, the store's notice that follows brings
    // the whole list up to date.
    m_storeChangeShown = updateRowsInPlace(events);
}

void AllBirthdaysController::storeChanged(const Notification& notification)
{
    // The mark is cleared by whichever notice comes first, even one from another sender, so it can
    // silence at most one notice from the store.
    if (std::exchange(m_storeChangeShown, false) && notification.sender.data() == &m_store)
        return;
    birthdayChanged(notification);
}

bool AllBirthdaysController::updateRowsInPlace(const QMEventList& events)
{
    // Past a few rows one new order costs the views less than a move each.
    constexpr qsizetype MaxRows = 64;
    const QMEventList storeEvents = m_store.events();
    // Single rows can be moved only in a list that is otherwise up to date: no pending change, no
    // open editor, and the same store list that was last sorted.
    if (events.isEmpty() || events.size() > MaxRows || m_tableViewNeedsUpdate ||
        m_needsFullUpdate || isEditing() ||
        storeEvents.constData() != m_sortedStoreEvents.constData() ||
        storeEvents.size() != m_sortedStoreEvents.size() ||
        m_model->rowCount() != storeEvents.size())
        return false;
    QSet<const QMEvent*> changed;
    for (const QMEventPtr& event : events) {
        // All events are checked before any row is touched, so a false answer leaves the table as
        // it was. A missing event gives null and an equal but different object fails the
        // comparison.
        if (m_model->birthdayAtRow(m_model->rowOfBirthday(event)) != event)
            return false;
        changed.insert(event.get());
    }
    if (!ListColumn::isSortKey(sortKey())) {
        for (const QMEventPtr& event : events)
            m_model->refreshRow(m_model->rowOfBirthday(event));
    } else {
        // The rows that did not change stay in order; each changed one goes among them.
        QMEventList placed;
        placed.reserve(m_model->rowCount());
        for (const QMEventPtr& event : m_model->birthdays())
            if (!changed.contains(event.get()))
                placed.append(event);
        // `placed` grows with each call and stays in the order of the table, which the searches in
        // placeRow depend on.
        for (const QMEventPtr& event : events)
            placeRow(event, placed);
    }
    // Ages may have changed with the events and their old values are not known here, so the sums
    // are counted afresh.
    updateStats();
    return true;
}

// Finds where the event may stand among the rows already in order and leaves it alone if its
// present row qualifies. `placed` must not contain the event yet and must be sorted by the current
// key.
void AllBirthdaysController::placeRow(const QMEventPtr& event, QMEventList& placed)
{
    const auto comparator = ListColumn::columns[size_t(sortKey())].comparator;
    const bool descending = sortOrder() == 1;
    auto precedes = [&](const QMEvent& a, const QMEvent& b) {
        const int c = (a.*comparator)(b);
        return descending ? c > 0 : c < 0;
    };
    // Any place from the first that does not precede the event to the first that it precedes
    // keeps the order.
    const auto first = std::partition_point(
        placed.cbegin(), placed.cend(), [&](const QMEventPtr& p) { return precedes(*p, *event); });
    const auto last = std::partition_point(
        first, placed.cend(), [&](const QMEventPtr& p) { return !precedes(*event, *p); });
    const int row = m_model->rowOfBirthday(event);
    // The number of placed rows above the event's present row, found by bisection because `placed`
    // follows the row order.
    const auto here =
        std::partition_point(placed.cbegin(), placed.cend(),
                             [&](const QMEventPtr& p) { return m_model->rowOfBirthday(p) < row; });
    // Among events that compare equal, several places are right; staying put avoids a needless
    // move on the screen.
    if (here >= first && here <= last) {
        m_model->refreshRow(row);
        placed.insert(here - placed.cbegin(), event);
        return;
    }
    const qsizetype at = last - placed.cbegin();
    const int after = at == 0 ? -1 : m_model->rowOfBirthday(placed.at(at - 1));
    // Taking out a row above the neighbour shifts the neighbour up by one. With the neighbour at
    // row 5, an event from row 2 goes to 5 and one from row 7 goes to 6; with no neighbour, -1
    // leads to row 0.
    m_model->moveBirthday(row, row < after ? after : after + 1);
    placed.insert(at, event);
}

void AllBirthdaysController::updateOrderAndSelection()
{
    // Calls that arrive while an update is running return at once, so closing an editor or
    // changing the selection cannot start a second one inside it.
    if (m_updatingOrderAndSelectionLock || !m_tableViewNeedsUpdate)
        return;
    m_updatingOrderAndSelectionLock = true;
    // A single moved row carries its selection along; only a new order needs it set again.
    if (!resortChangedBirthday()) {
        // The selection is read before the rows are replaced, but translated by stillShown
        // afterwards, because that looks at the new rows.
        const QMEventList selected = selectedBirthdays();
        updateBirthdays();
        selectBirthdays(stillShown(selected), false);
    }
    m_updatingOrderAndSelectionLock = false;
}

// A list read again (changed on another machine) holds new records: the selection goes to
// those that stand for the same events.
QMEventList AllBirthdaysController::stillShown(const QMEventList& events) const
{
    QMEventList shown;
    QHash<QString, QMEventPtr> byIdentity;
    for (const QMEventPtr& event : events) {
        if (m_model->rowOfBirthday(event) >= 0) {
            shown.append(event);
            continue;
        }
        // Built at the first event that is no longer in the list, so the usual refresh, where all
        // are found, does not pay for it.
        if (byIdentity.isEmpty())
            for (const QMEventPtr& e : m_model->birthdays())
                byIdentity.insert(e->lastingIdentity(), e);
        // An event with no counterpart drops out of the selection.
        if (const QMEventPtr same = byIdentity.value(event->lastingIdentity()))
            shown.append(same);
    }
    return shown;
}

void AllBirthdaysController::birthdayFileChanged(const Notification&)
{
    // Unlike birthdayChanged this does not wait for an open edit to end: updateBirthdays aborts
    // it.
    m_needsFullUpdate = true;
    updateBirthdays();
}

void AllBirthdaysController::birthdayChanged(const Notification& notification)
{
    // The controller's own edits were already shown by setObjectValue.
    if (notification.sender && notification.sender.data() == this)
        return;
    // While a cell is being edited only the marks are set; the next updateOrderAndSelection acts
    // on them, so the editor is not closed under the user's hands.
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    if (!isEditing())
        updateOrderAndSelection();
}

void AllBirthdaysController::localeChanged()
{
    m_model->setFormatter(std::make_unique<BirthdateFormatter>());
    // The new formatter announces just the date column, but other texts depend on the language
    // too, such as When, so all cells are read again before the widths are fitted.
    m_model->refreshAll();
    fitColumnWidths();
    updateStats();
}

// Gives an age only for events of the birthday type with a known year. The others take no part in
// the average, neither in the sum nor in the count.
std::optional<qint64> AllBirthdaysController::countedAge(const QMEvent& event,
                                                         const DateComponents& today)
{
    if (event.type() != BirthdayType || event.noYear())
        return std::nullopt;
    return event.ageAt(today);
}

void AllBirthdaysController::updateStats()
{
    const QMEventList events = m_store.events();
    const DateComponents today = QMEvent::currentDateComponents();
    m_ageSum = 0;
    m_agesCounted = 0;
    for (const QMEventPtr& event : events) {
        if (const std::optional<qint64> age = countedAge(*event, today)) {
            m_ageSum += *age;
            ++m_agesCounted;
        }
    }
    // The day and the event count are kept with the sums, so that updateStatsForChange can tell
    // whether they still apply.
    m_statsDay = today;
    m_statsEventCount = int(events.size());
    showStats();
}

void AllBirthdaysController::showStats()
{
    // Works from the stored sums alone. With no age counted it shows other words, which also
    // avoids a division by zero; ages adding up to 100 over 3 people show as 33.3 in the user's
    // number format.
    const int count = m_statsEventCount;
    if (count == 0)
        m_stats->setText(tr("No events"));
    else if (m_agesCounted == 0)
        m_stats->setText(tr("Number of events: %1\nAverage person age: no birth year known").arg(count));
    else
        m_stats->setText(tr("Number of events: %1\nAverage person age: %2 years")
                             .arg(count)
                             .arg(QLocale().toString(double(m_ageSum) / double(m_agesCounted), 'f', 1)));
    // The mark shows while the list has changes that are not saved.
    m_window->setWindowTitle(tr("%n events", nullptr, count) + QStringLiteral("[*]"));
    showTableOrEmptyState();
}

void AllBirthdaysController::setReadSources(std::function<QList<AllBirthdaysEmptyState::Source>()> sources)
{
    m_readSources = std::move(sources);
    showTableOrEmptyState();
}

bool AllBirthdaysController::isShowingEmptyState() const
{
    return m_pages->currentWidget() == m_emptyState;
}

void AllBirthdaysController::showTableOrEmptyState()
{
    const bool empty = m_statsEventCount == 0;
    // Done even when the empty page is already in front, because the sources can change while the
    // list stays empty.
    if (empty)
        m_emptyState->setSources(m_readSources ? m_readSources() : QList<AllBirthdaysEmptyState::Source>());
    if (empty == isShowingEmptyState())
        return;
    // The keyboard stays in the page that takes the other's place.
    QWidget* focus = QApplication::focusWidget();
    QWidget* before = m_pages->currentWidget();
    // Found out before the switch, since hiding a page takes the focus away from its widgets.
    const bool hadFocus = focus && (focus == before || before->isAncestorOf(focus));
    m_pages->setCurrentWidget(empty ? static_cast<QWidget*>(m_emptyState) : m_table);
    if (hadFocus)
        (empty ? static_cast<QWidget*>(m_emptyState->addBirthdayButton()) : m_table)->setFocus();
}

// One event's age changed: the sums follow without a walk over all events.
void AllBirthdaysController::updateStatsForChange(const std::optional<qint64>& before,
                                                  const std::optional<qint64>& after,
                                                  const DateComponents& today)
{
    // The stored sums are for one day and one set of events. After midnight, or once events were
    // added or removed, a difference would be added to the wrong base, so everything is counted
    // again.
    if (!(today == m_statsDay) || m_statsEventCount != m_store.count()) {
        updateStats();
        return;
    }
    // A missing age counts as nothing on its side: going from 45 to no known year takes 45 off the
    // sum and 1 off the count.
    m_ageSum += after.value_or(0) - before.value_or(0);
    m_agesCounted += (after ? 1 : 0) - (before ? 1 : 0);
    showStats();
}

QString AllBirthdaysController::statsText() const
{
    return m_stats->text();
}

// Rebuilds the text from the address book's present problems, so solved ones disappear. The status
// bar is hidden when there are none.
void AllBirthdaysController::updateProblems()
{
    const AddressBook& book = m_addressBook;
    QStringList lines;
    for (const QString& problem : book.readProblems())
        lines.append(tr("Address book not read: %1").arg(problem));
    for (const QString& problem : book.writeProblems())
        lines.append(tr("Address book change not written: %1").arg(problem));
    m_problems->setText(lines.join(QLatin1Char('\n')));
    m_window->statusBar()->setVisible(!lines.isEmpty());
}

QString AllBirthdaysController::problemsText() const
{
    return m_problems->text();
}
