#include "listwindow/allbirthdayscontroller.h"

#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/allbirthdaystable.h"
#include "listwindow/responderchangewindow.h"
#include "listwindow/tableprinter.h"
#include "listwindow/undocommands.h"
#include "model/birthday.h"
#include "model/qmaddressbookevent.h"
#include "platform/addressbook/addressbook.h"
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

namespace {

AllBirthdaysController* g_shared = nullptr;

const QString FrameName = QStringLiteral("All Birthdays");

} // namespace

AllBirthdaysController& AllBirthdaysController::sharedAllBirthdaysController()
{
    // Kept until the process ends; whoever ends the application may delete it before the
    // application object goes (the destructor forgets the instance).
    if (!g_shared)
        g_shared = new AllBirthdaysController;
    return *g_shared;
}

AllBirthdaysController* AllBirthdaysController::sharedAllBirthdaysControllerOnlyIfLoaded()
{
    return g_shared;
}

AllBirthdaysController::AllBirthdaysController(QObject* parent) : QObject(parent)
{
    m_personOpener = [](const QMEventPtr& event) {
        if (const auto* person = dynamic_cast<const QMAddressBookEvent*>(event.get()))
            person->openInAddressBookEditable(true);
    };
    m_undoStack = new QUndoStack(this);
    buildWindow();
    buildActions();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    connect(&center, &NotificationCenter::birthdayFileChanged, this,
            &AllBirthdaysController::birthdayFileChanged);
    connect(&center, &NotificationCenter::birthdayChangedNotification, this,
            &AllBirthdaysController::birthdayChanged);
    connect(&center, &NotificationCenter::dayChanged, this,
            &AllBirthdaysController::birthdayChanged);
    connect(m_window, &ResponderChangeWindow::localeChanged, this,
            &AllBirthdaysController::localeChanged);
    connect(m_window, &ResponderChangeWindow::languageChanged, this,
            &AllBirthdaysController::retranslate);
    connect(&AddressBook::sharedAddressBook(), &AddressBook::problemsChanged, this,
            &AllBirthdaysController::updateProblems);

    const qint64 key = sortKey();
    setHighlightedTableColumn(ListColumn::isSortKey(key) ? int(key) : ListColumn::Name);
    m_tableViewNeedsUpdate = true;
    updateOrderAndSelection();
    updateProblems();
    validateActions();
}

AllBirthdaysController::~AllBirthdaysController()
{
    if (g_shared == this)
        g_shared = nullptr;
    delete m_window;
}

void AllBirthdaysController::buildWindow()
{
    m_window = new ResponderChangeWindow(FrameName);
    m_window->setObjectName(QStringLiteral("AllBirthdays"));
    m_window->setShouldClose([this] { return windowShouldClose(); });
    connect(m_window, &ResponderChangeWindow::willClose, this,
            &AllBirthdaysController::windowWillClose);

    m_model = new AllBirthdaysModel(this);
    m_model->setCommitter([this](int row, int column, const QVariant& value) {
        return setObjectValue(row, column, value);
    });
    m_table = new AllBirthdaysTable;
    m_table->setObjectName(QStringLiteral("AllBirthdaysTable"));
    m_table->setModel(m_model);
    m_delegate = new BirthdayDelegate(*m_model, m_table);
    m_table->setItemDelegate(m_delegate);
    m_table->setShouldEdit([this](const QModelIndex& index) { return shouldEditIndex(index); });
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(ListColumn::Name, QHeaderView::Stretch);
    fitColumnWidths();
    connect(header, &QHeaderView::sectionClicked, this,
            &AllBirthdaysController::didClickTableColumn);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AllBirthdaysController::selectionDidChange);
    connect(m_delegate, &BirthdayDelegate::keyPressed, this, &AllBirthdaysController::editorKey);
    connect(m_delegate, &BirthdayDelegate::dateRefused, this, &AllBirthdaysController::beep);
    // A re-sort put off while the user typed comes once the edit is over, also when it was
    // cancelled; later, so that the view has finished closing the editor.
    connect(
        m_delegate, &BirthdayDelegate::editingEnded, this,
        [this] {
            if (!isEditing())
                updateOrderAndSelection();
        },
        Qt::QueuedConnection);

    m_stats = new QLabel;
    m_stats->setObjectName(QStringLiteral("stats"));
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_removeButton = new QPushButton;
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setEnabled(false);
    connect(m_removeButton, &QPushButton::clicked, this, &AllBirthdaysController::clear);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_stats, 1);
    bottom->addWidget(m_removeButton, 0, Qt::AlignBottom);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    m_window->setCentralWidget(central);

    m_problems = new QLabel;
    m_problems->setObjectName(QStringLiteral("problems"));
    m_problems->setWordWrap(true);
    m_window->statusBar()->addWidget(m_problems, 1);
    m_window->statusBar()->setSizeGripEnabled(false);
    m_window->restoreFrame();
}

// Widths from the texts a column can hold, not from its rows: sizing to the contents would look
// at rows on every change of the sort indicator, which with many rows costs more than the sort.
void AllBirthdaysController::fitColumnWidths()
{
    const QFontMetrics metrics(m_table->font());
    const int padding = 3 * metrics.averageCharWidth();
    const BirthdateFormatter& formatter = m_model->formatter();
    const QString samples[ListColumn::Count] = {
        QString(),
        formatter.stringForDateComponents(DateComponents(2000, 12, 28, Calendar::gregorian())),
        QStringLiteral("in 365 days"),
        QStringLiteral("000"),
        QString(),
        QString(),
        QString()};
    QHeaderView* header = m_table->horizontalHeader();
    for (int column = ListColumn::Date; column < ListColumn::Count; ++column) {
        // The header's own hint holds the title and room for the sort indicator.
        const int width = std::max({metrics.horizontalAdvance(samples[column]) + padding,
                                    header->sectionSizeHint(column), metrics.height() * 2});
        header->resizeSection(column, width);
    }
}

void AllBirthdaysController::buildActions()
{
    auto make = [this](auto slot, const QList<QKeySequence>& keys) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        m_window->addAction(action);
        return action;
    };
    m_newBirthdayAction = make(&AllBirthdaysController::addBirthday, {QKeySequence::New});
    m_clearAction = make(&AllBirthdaysController::clear,
                         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    m_undoAction = make(&AllBirthdaysController::undo, {QKeySequence::Undo});
    m_redoAction =
        make(&AllBirthdaysController::redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_printAction = make(&AllBirthdaysController::printMe, {QKeySequence::Print});
    connect(m_undoStack, &QUndoStack::indexChanged, this, &AllBirthdaysController::validateActions);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &AllBirthdaysController::validateActions);
    retranslate();
}

void AllBirthdaysController::retranslate()
{
    m_newBirthdayAction->setText(tr("New Birthday"));
    m_clearAction->setText(tr("Clear"));
    m_printAction->setText(tr("Print…"));
    m_removeButton->setText(tr("Remove"));
    m_removeButton->setAccessibleName(tr("Remove birthdays"));
    m_table->setAccessibleName(tr("All birthdays"));
    m_stats->setAccessibleName(tr("Statistics"));
    m_problems->setAccessibleName(tr("Address book problems"));
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, ListColumn::Count - 1);
    fitColumnWidths();
    validateActions();
    updateStats();
    updateProblems();
}

QMainWindow* AllBirthdaysController::window() const
{
    return m_window;
}

QTableView* AllBirthdaysController::table() const
{
    return m_table;
}

void AllBirthdaysController::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AllBirthdaysController::beep() const
{
    Dialogs::shared().beep();
}

// ----- sort settings and the header -----

qint64 AllBirthdaysController::sortKey() const
{
    return SettingsStore::standard().integerForKey(Keys::SortKey);
}

void AllBirthdaysController::setSortKey(qint64 key)
{
    SettingsStore::standard().setInteger(key, Keys::SortKey);
}

qint64 AllBirthdaysController::sortOrder() const
{
    return SettingsStore::standard().integerForKey(Keys::SortOrder);
}

void AllBirthdaysController::setSortOrder(qint64 order)
{
    SettingsStore::standard().setInteger(order, Keys::SortOrder);
}

void AllBirthdaysController::didClickTableColumn(int column)
{
    if (column < 0 || column >= ListColumn::Count)
        return;
    if (!endEditing()) {
        beep();
        // The header flipped its own indicator on the click; show the order that holds.
        setHighlightedTableColumn(m_highlightedColumn);
        return;
    }
    setSortKey(column);
    if (column == m_highlightedColumn)
        setSortOrder(sortOrder() == -1 ? 1 : -1);
    setHighlightedTableColumn(column);
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    updateOrderAndSelection();
}

void AllBirthdaysController::setHighlightedTableColumn(int column)
{
    m_highlightedColumn = column;
    // The header's indicator stands for the highlight and the direction at once.
    m_table->horizontalHeader()->setSortIndicator(column, sortOrder() == -1 ? Qt::AscendingOrder
                                                                            : Qt::DescendingOrder);
}

// ----- refreshing -----

void AllBirthdaysController::updateBirthdays()
{
    const QMEventList events = QMEvents::sharedEvents().events();
    const QMEventList sorted = sortedEvents(events, sortKey(), sortOrder());
    abortEditing();
    // The store replaces its list on every change of its members, so the same list is the
    // same events.
    const bool sameEvents = events.constData() == m_sortedStoreEvents.constData() &&
                            events.size() == m_sortedStoreEvents.size() &&
                            m_model->rowCount() == events.size();
    m_model->setBirthdays(sorted, sameEvents);
    m_sortedStoreEvents = events;
    m_changedBirthday.reset();
    m_needsFullUpdate = false;
    updateStats();
    m_tableViewNeedsUpdate = false;
}

bool AllBirthdaysController::resortChangedBirthday()
{
    const QMEventList events = QMEvents::sharedEvents().events();
    if (m_needsFullUpdate || !m_changedBirthday ||
        events.constData() != m_sortedStoreEvents.constData() ||
        events.size() != m_sortedStoreEvents.size())
        return false;
    const int row = m_model->birthdayAtRow(m_changedRow) == m_changedBirthday
                        ? m_changedRow
                        : m_model->rowOfBirthday(m_changedBirthday);
    if (row < 0 || m_model->birthdayAtRow(row) != m_changedBirthday)
        return false;
    abortEditing();
    const qint64 key = sortKey();
    int target = row;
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
        int low = 0;
        int high = int(shown.size()) - 1;
        while (low < high) {
            const int mid = (low + high) / 2;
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

void AllBirthdaysController::updateOrderAndSelection()
{
    if (m_updatingOrderAndSelectionLock || !m_tableViewNeedsUpdate)
        return;
    m_updatingOrderAndSelectionLock = true;
    // A single moved row carries its selection along; only a new order needs it set again.
    if (!resortChangedBirthday()) {
        const QMEventList selected = selectedBirthdays();
        updateBirthdays();
        selectBirthdays(selected, false);
    }
    m_updatingOrderAndSelectionLock = false;
}

void AllBirthdaysController::birthdayFileChanged(const Notification&)
{
    m_needsFullUpdate = true;
    updateBirthdays();
}

void AllBirthdaysController::birthdayChanged(const Notification& notification)
{
    if (notification.sender && notification.sender.data() == this)
        return;
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    if (!isEditing())
        updateOrderAndSelection();
}

void AllBirthdaysController::localeChanged()
{
    m_model->setFormatter(std::make_unique<BirthdateFormatter>());
    m_model->refreshAll();
    fitColumnWidths();
    updateStats();
}

std::optional<qint64> AllBirthdaysController::countedAge(const QMEvent& event,
                                                         const DateComponents& today)
{
    if (event.type() != BirthdayType || event.noYear())
        return std::nullopt;
    return event.ageAt(today);
}

void AllBirthdaysController::updateStats()
{
    const QMEventList events = QMEvents::sharedEvents().events();
    const DateComponents today = QMEvent::currentDateComponents();
    m_ageSum = 0;
    m_agesCounted = 0;
    for (const QMEventPtr& event : events) {
        if (const std::optional<qint64> age = countedAge(*event, today)) {
            m_ageSum += *age;
            ++m_agesCounted;
        }
    }
    m_statsDay = today;
    m_statsEventCount = int(events.size());
    showStats();
}

void AllBirthdaysController::showStats()
{
    const float average = m_agesCounted ? float(m_ageSum) / float(m_agesCounted) : 0.0f;
    const int count = m_statsEventCount;
    m_stats->setText(tr("Number of events: %1\nAverage person age: %2 years")
                         .arg(count)
                         .arg(QLocale().toString(double(average), 'f', 1)));
    m_window->setWindowTitle(tr("%n events", nullptr, count));
}

// One event's age changed: the sums follow without a walk over all events.
void AllBirthdaysController::updateStatsForChange(const std::optional<qint64>& before,
                                                  const std::optional<qint64>& after,
                                                  const DateComponents& today)
{
    if (!(today == m_statsDay) || m_statsEventCount != QMEvents::sharedEvents().count()) {
        updateStats();
        return;
    }
    m_ageSum += after.value_or(0) - before.value_or(0);
    m_agesCounted += (after ? 1 : 0) - (before ? 1 : 0);
    showStats();
}

QString AllBirthdaysController::statsText() const
{
    return m_stats->text();
}

void AllBirthdaysController::updateProblems()
{
    const AddressBook& book = AddressBook::sharedAddressBook();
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

// ----- list access and selection -----

QMEventList AllBirthdaysController::birthdays() const
{
    return m_model->birthdays();
}

QMEventPtr AllBirthdaysController::birthdayAtRow(int row) const
{
    return m_model->birthdayAtRow(row);
}

int AllBirthdaysController::rowOfBirthday(const QMEventPtr& event) const
{
    return m_model->rowOfBirthday(event);
}

QMEventList AllBirthdaysController::selectedBirthdays() const
{
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QMEventList events;
    events.reserve(rows.size());
    for (const QModelIndex& index : rows) {
        if (QMEventPtr event = m_model->birthdayAtRow(index.row()))
            events.append(event);
    }
    return events;
}

void AllBirthdaysController::selectBirthdays(const QMEventList& events, bool byExtendingSelection)
{
    QList<int> rows;
    rows.reserve(events.size());
    for (const QMEventPtr& event : events) {
        const int row = m_model->rowOfBirthday(event);
        if (row >= 0)
            rows.append(row);
    }
    QItemSelection selection;
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1)
            ++j;
        selection.select(m_model->index(sorted[i], 0),
                         m_model->index(sorted[j], ListColumn::Count - 1));
        i = j + 1;
    }
    QItemSelectionModel* model = m_table->selectionModel();
    const auto flags =
        byExtendingSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    model->select(selection, flags | QItemSelectionModel::Rows);
    if (!rows.isEmpty())
        model->setCurrentIndex(m_model->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

void AllBirthdaysController::scrollToSelection()
{
    QItemSelectionModel* model = m_table->selectionModel();
    if (!model->hasSelection())
        return;
    QModelIndex current = model->currentIndex();
    if (!current.isValid() || !model->isRowSelected(current.row(), {}))
        current = model->selectedRows().value(0);
    m_table->scrollTo(current);
}

void AllBirthdaysController::selectionDidChange()
{
    validateActions();
}

void AllBirthdaysController::validateActions()
{
    const QMEventList selected = selectedBirthdays();
    const bool removable = !selected.isEmpty() &&
                           std::all_of(selected.cbegin(), selected.cend(), [](const QMEventPtr& e) {
                               return e->storeLocation() == ListFileLocation;
                           });
    m_removeButton->setEnabled(removable);
    m_clearAction->setEnabled(removable);
    m_undoAction->setEnabled(m_undoStack->canUndo());
    m_redoAction->setEnabled(m_undoStack->canRedo());
    m_undoAction->setText(m_undoStack->canUndo() ? tr("Undo %1").arg(m_undoStack->undoText())
                                                 : tr("Undo"));
    m_redoAction->setText(m_undoStack->canRedo() ? tr("Redo %1").arg(m_undoStack->redoText())
                                                 : tr("Redo"));
}

// ----- editing -----

bool AllBirthdaysController::isEditing() const
{
    return m_delegate->isEditing();
}

bool AllBirthdaysController::endEditing()
{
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
    const bool hadFocus = m_delegate->editor() && m_delegate->editor()->hasFocus();
    m_delegate->abortEditing();
    if (hadFocus)
        m_table->setFocus();
}

bool AllBirthdaysController::shouldEditIndex(const QModelIndex& index)
{
    const QMEventPtr event = m_model->birthdayAtRow(index.row());
    if (event && index.column() == ListColumn::Name &&
        event->storeLocation() == AddressBookLocation) {
        if (m_personOpener)
            m_personOpener(event);
        return false;
    }
    return true;
}

void AllBirthdaysController::setPersonOpener(std::function<void(const QMEventPtr&)> opener)
{
    m_personOpener = std::move(opener);
}

bool AllBirthdaysController::setObjectValue(int row, int column, const QVariant& value)
{
    const QMEventPtr event = m_model->birthdayAtRow(row);
    if (!event)
        return false;
    const DateComponents today = QMEvent::currentDateComponents();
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
        if (value.metaType() != QMetaType::fromType<DateComponents>())
            return false;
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
    NotificationCenter::defaultCenter().post(Notifications::BirthdayChanged, this);
    m_model->refreshRow(row);
    updateStatsForChange(ageBefore, countedAge(*event, today), today);
    const qint64 key = sortKey();
    if ((column == ListColumn::Active && key != ListColumn::Active) ||
        (column == ListColumn::Locked && key != ListColumn::Locked))
        return true;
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
        const QModelIndex index = m_delegate->editedIndex();
        m_delegate->abortEditing();
        m_table->setFocus();
        setObjectValue(index.row(), index.column(), value);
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
    m_tableWillContinueEditing = true;
    setObjectValue(row, index.column(), value);
    // A value that needs no re-sort leaves the flag for the next commit; it is about this one.
    m_tableWillContinueEditing = false;
    startEditing(row, target);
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
    if (QLineEdit* editor = m_delegate->editor()) {
        editor->setFocus();
        editor->selectAll();
    }
}

// ----- adding, removing, undo -----

void AllBirthdaysController::addBirthday()
{
    if (!endEditing()) {
        beep();
        return;
    }
    m_undoStack->push(new AddBirthdayCommand(*this));
}

QMEventPtr AllBirthdaysController::insertEmptyBirthday()
{
    const QMEventPtr birthday = Birthday::emptyBirthday();
    QMEvents::sharedEvents().addBirthday(birthday);
    // The store's notification has re-sorted the list; make sure of it when that was deferred.
    m_tableViewNeedsUpdate = true;
    m_needsFullUpdate = true;
    updateOrderAndSelection();
    const int row = m_model->rowOfBirthday(birthday);
    if (row >= 0)
        startEditing(row, ListColumn::Name);
    return birthday;
}

void AllBirthdaysController::takeBackBirthday(const QMEventPtr& birthday)
{
    abortEditing();
    QMEvents::sharedEvents().removeBirthday(birthday);
}

void AllBirthdaysController::clear()
{
    abortEditing();
    const QMEventList selected = selectedBirthdays();
    if (selected.isEmpty())
        return;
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
    m_table->clearSelection();
    QMEvents::sharedEvents().removeBirthdays(birthdays);
}

void AllBirthdaysController::putBackBirthdays(const QMEventList& birthdays)
{
    abortEditing();
    QMEvents::sharedEvents().addBirthdays(birthdays);
    selectBirthdays(birthdays, false);
    scrollToSelection();
}

void AllBirthdaysController::undo()
{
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

bool AllBirthdaysController::windowShouldClose()
{
    if (!endEditing()) {
        beep();
        return false;
    }
    return true;
}

void AllBirthdaysController::windowWillClose()
{
    abortEditing();
    QMEvents::sharedEvents().saveToDefaultLocation(this, true);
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
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printInfo(*m_printer);
    }
    auto* dialog = new QPrintDialog(m_printer.get(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this] {
        printInfo(*m_printer);
        printTo(*m_printer);
    });
    dialog->open();
}
