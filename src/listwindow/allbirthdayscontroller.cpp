/*
 * Builds the list window and ties it to the store, the address book and the undo stack. Events
 * reach the table through the model, and values edited in a cell come back through the model's
 * committer to setObjectValue(). Since a sort changes row numbers, callers select by event, and
 * the rows are looked up at the moment of use. Construction has a fixed order: undo stack, window,
 * actions, then the connections to the store and the first sort, as each step uses what the
 * earlier ones made. Whether commands are available is worked out in one place, validateActions(),
 * after changes to the selection or the undo stack.
 */
#include "listwindow/allbirthdayscontroller.h"

#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/allbirthdaystable.h"
#include "listwindow/nameranking.h"
#include "listwindow/responderchangewindow.h"
#include "listwindow/tableprinter.h"
#include "listwindow/undocommands.h"
#include "model/birthday.h"
#include "model/qmaddressbookevent.h"
#include "addressbook/addressbook.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/rootpart.h"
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
#include <QStackedWidget>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// Handed to the window together with the settings. It does not go through tr(), so it is the same
// in every language.
const QString FrameName = QStringLiteral("All Birthdays");

} // namespace

AllBirthdaysController& AllBirthdaysController::sharedAllBirthdaysController()
{
    return RootPart<AllBirthdaysController>::get(
        "AllBirthdaysController::sharedAllBirthdaysController");
}

AllBirthdaysController::AllBirthdaysController(const Parts& parts, QObject* parent)
    : QObject(parent), m_store(parts.store), m_addressBook(parts.addressBook),
      m_dialogs(parts.dialogs), m_nameRanking(std::make_unique<NameRanking>()),
      m_personOpener(parts.openInAddressBook)
{
    // Needed before buildActions(), which connects to its signals and, through retranslate(),
    // reads its undo and redo texts.
    m_undoStack = new QUndoStack(this);
    buildWindow();
    // Comes after buildWindow(), because the actions are added to the window and the closing
    // retranslate() sets texts on its labels, button and table.
    buildActions();

    NotificationCenter& center = m_store.notifications();
    connect(&center, &NotificationCenter::birthdayFileChanged, this,
            &AllBirthdaysController::birthdayFileChanged);
    connect(&center, &NotificationCenter::birthdayChangedNotification, this,
            &AllBirthdaysController::storeChanged);
    connect(&m_store, &QMEvents::addressBookEventsChanged, this,
            &AllBirthdaysController::addressBookEventsChanged);
    connect(&center, &NotificationCenter::dayChanged, this,
            &AllBirthdaysController::birthdayChanged);
    connect(m_window, &ResponderChangeWindow::localeChanged, this,
            &AllBirthdaysController::localeChanged);
    connect(m_window, &ResponderChangeWindow::languageChanged, this,
            &AllBirthdaysController::retranslate);
    connect(&m_addressBook, &AddressBook::problemsChanged, this,
            &AllBirthdaysController::updateProblems);
    connect(&m_store, &QMEvents::dirtyChanged, m_window, &QWidget::setWindowModified);
    // dirtyChanged reports later changes only, so the state the store is already in has to be
    // copied once by hand.
    m_window->setWindowModified(m_store.dirty());

    const qint64 key = sortKey();
    // The stored key is checked before it is narrowed to int; a value that is no sort key
    // highlights the name column instead.
    setHighlightedTableColumn(ListColumn::isSortKey(key) ? int(key) : ListColumn::Name);
    // m_needsFullUpdate is true from the start, so with this flag the first call has the whole
    // list to sort.
    m_tableViewNeedsUpdate = true;
    updateOrderAndSelection();
    updateProblems();
    validateActions();
}

AllBirthdaysController::~AllBirthdaysController()
{
    // The window has no parent, so it is deleted here, and its child widgets go with it. That is
    // before the members and the controller's own children are destroyed: the table goes before
    // the model it shows, and an open print dialog before the printer it uses.
    delete m_window;
}

void AllBirthdaysController::buildWindow()
{
    m_window = new ResponderChangeWindow(FrameName, m_store.settings(), m_store.notifications());
    m_window->setObjectName(QStringLiteral("AllBirthdays"));
    // The close check is a callback and not a signal because the window needs the answer before it
    // closes.
    m_window->setShouldClose([this] { return windowShouldClose(); });
    connect(m_window, &ResponderChangeWindow::willClose, this,
            &AllBirthdaysController::windowWillClose);

    m_model = new AllBirthdaysModel(this);
    // An edited value is passed back to the controller, and the model gets setObjectValue()'s bool
    // as the outcome.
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
    // The name column takes whatever width the others leave, which is why fitColumnWidths() starts
    // at the date column.
    header->setSectionResizeMode(ListColumn::Name, QHeaderView::Stretch);
    fitColumnWidths();
    connect(header, &QHeaderView::sectionClicked, this,
            &AllBirthdaysController::didClickTableColumn);
    // setModel() gives the view a new selection model, so connecting before that call would listen
    // to the wrong object.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AllBirthdaysController::selectionDidChange);
    connect(m_delegate, &BirthdayDelegate::keyPressed, this, &AllBirthdaysController::editorKey);
    connect(m_delegate, &BirthdayDelegate::dateRefused, this, &AllBirthdaysController::beep);
    // Before the re-sort below, so that the row stays where the user left it. Until it is
    // open again the text is still pending: a header click that took the focus from the editor
    // (the press moves it, the click comes before the reopening) must not sort.
    connect(m_delegate, &BirthdayDelegate::refusedEditClosed, this,
            [this](const QPersistentModelIndex& index) { m_refusedEdit = index; });
    // Queued, so the view finishes closing the old editor before one is opened again on the same
    // cell. The direct connection above has recorded the index by then.
    connect(m_delegate, &BirthdayDelegate::refusedEditClosed, this,
            &AllBirthdaysController::reopenRefusedEdit, Qt::QueuedConnection);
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
    // Reachable by Tab, so that the keyboard and a screen reader find the figures.
    m_stats->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_removeButton = new QPushButton;
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    m_removeButton->setEnabled(false);
    connect(m_removeButton, &QPushButton::clicked, this, &AllBirthdaysController::clear);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_stats, 1);
    bottom->addWidget(m_removeButton, 0, Qt::AlignBottom);
    m_emptyState = new AllBirthdaysEmptyState;
    connect(m_emptyState, &AllBirthdaysEmptyState::addBirthdayRequested, this,
            &AllBirthdaysController::addBirthday);
    connect(m_emptyState, &AllBirthdaysEmptyState::addressBookPreferencesRequested, this,
            &AllBirthdaysController::addressBookPreferencesRequested);
    connect(m_emptyState, &AllBirthdaysEmptyState::importRequested, this,
            &AllBirthdaysController::importRequested);
    m_pages = new QStackedWidget;
    // The first page added is the one a stacked widget shows, so the table is visible until
    // showTableOrEmptyState() decides otherwise.
    m_pages->addWidget(m_table);
    m_pages->addWidget(m_emptyState);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);
    // The window takes ownership of the central widget, and the layouts have made the parentless
    // widgets above its descendants, so none of them needs deleting separately.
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
    // With an average character of 7 pixels the padding is 21, so a sample 70 pixels wide asks for
    // 91. A header hint of 100 would win over that, and twice the text height is the least a
    // column gets.
    const int padding = 3 * metrics.averageCharWidth();
    const BirthdateFormatter& formatter = m_model->formatter();
    // One sample for each column, in column order. The date goes through the model's formatter, so
    // its width follows the format in use; an empty sample leaves the width to the header and the
    // minimum.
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
    // Makes an action owned by the controller. Adding it to the window is what makes its shortcut
    // work without a menu, and the window context limits the keys to the time this window is
    // active.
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
    // Escape while a cell is edited cancels the edit: the editor takes it first.
    m_closeAction =
        make(&AllBirthdaysController::closeWindow,
             QKeySequence::keyBindings(QKeySequence::Close) << QKeySequence(Qt::Key_Escape));
    // Has to come before retranslate(), which also sets the texts of the sort actions.
    buildSortActions();
    // The index moves on a push, an undo and a redo alike, so this connection keeps the two
    // actions' state and texts in step with the stack.
    connect(m_undoStack, &QUndoStack::indexChanged, this, &AllBirthdaysController::validateActions);
    connect(m_undoStack, &QUndoStack::cleanChanged, this, &AllBirthdaysController::validateActions);
    retranslate();
}

// Runs once at the end of buildActions() and again on each language change. The undo and redo
// texts are left to validateActions(), because they contain the name of the command that is next.
void AllBirthdaysController::retranslate()
{
    m_newBirthdayAction->setText(tr("New Birthday"));
    m_clearAction->setText(tr("Clear"));
    m_printAction->setText(tr("Print…"));
    m_closeAction->setText(tr("Close Window"));
    m_removeButton->setText(tr("Remove"));
    m_emptyState->retranslate();
    m_removeButton->setAccessibleName(tr("Remove birthdays"));
    m_table->setAccessibleName(tr("All birthdays"));
    // The lines are read out by their text; what they are about is their description.
    m_stats->setAccessibleDescription(tr("Statistics"));
    m_problems->setAccessibleDescription(tr("Address book problems"));
    // Makes the header read its titles again. It comes before fitColumnWidths(), which measures
    // those titles through the section size hints.
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, ListColumn::Count - 1);
    retranslateSortActions();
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
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring it forward from behind others.
    m_window->raise();
    m_window->activateWindow();
}

void AllBirthdaysController::beep() const
{
    m_dialogs.beep();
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
    const QList<int> rows = m_table->selectedRowNumbers();
    QMEventList events;
    events.reserve(rows.size());
    for (const int row : rows) {
        // A row for which the model has no event is left out, so the result can be shorter than
        // the list of rows.
        if (QMEventPtr event = m_model->birthdayAtRow(row))
            events.append(event);
    }
    return events;
}

// Turns the events into rows, joins neighbouring rows into ranges and replaces the selection in
// one step. When extending, the rows already selected are added to the new ones first. No events
// and no extending clears the selection.
void AllBirthdaysController::selectBirthdays(const QMEventList& events, bool byExtendingSelection)
{
    QList<int> rows;
    rows.reserve(events.size());
    for (const QMEventPtr& event : events) {
        const int row = m_model->rowOfBirthday(event);
        if (row >= 0)
            rows.append(row);
    }
    QList<int> sorted = byExtendingSelection ? m_table->selectedRowNumbers() + rows : rows;
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    for (qsizetype i = 0; i < sorted.size();) {
        qsizetype j = i;
        // Joins equal and adjacent rows, so duplicates need no separate pass: rows 2, 3, 3, 4, 7
        // give the ranges 2 to 4 and 7 to 7. The sort above is what makes comparing neighbours
        // enough.
        while (j + 1 < sorted.size() && sorted[j + 1] <= sorted[j] + 1)
            ++j;
        // The range runs over all columns because scrollToSelection() asks for whole selected
        // rows.
        selection.append(QItemSelectionRange(m_model->index(sorted[i], 0),
                                             m_model->index(sorted[j], ListColumn::Count - 1)));
        i = j + 1;
    }
    QItemSelectionModel* model = m_table->selectionModel();
    // The selection model compares the old selection with the new one range by range, which
    // for thousands of scattered rows on both sides (a second import) takes minutes; against an
    // empty selection it compares nothing.
    if (model->selection() != selection) {
        if (model->hasSelection())
            model->clearSelection();
        if (!selection.isEmpty())
            model->select(selection, QItemSelectionModel::Select);
    }
    // Uses the unsorted rows, so the last event passed in decides and not the lowest row: events
    // at rows 7 and 2 make row 2 current. NoUpdate moves the current index without touching the
    // selection.
    if (!rows.isEmpty())
        model->setCurrentIndex(m_model->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

void AllBirthdaysController::scrollToSelection()
{
    QItemSelectionModel* model = m_table->selectionModel();
    if (!model->hasSelection())
        return;
    QModelIndex current = model->currentIndex();
    // The current row can lie outside the selection, since the two are set separately. Then the
    // first of the selected row numbers is used; without one, -1 gives an invalid index and
    // nothing scrolls.
    if (!current.isValid() || !model->isRowSelected(current.row(), {}))
        current = m_model->index(m_table->selectedRowNumbers().value(0, -1), 0);
    if (current.isValid())
        m_table->scrollTo(current);
}

void AllBirthdaysController::selectionDidChange()
{
    validateActions();
}

void AllBirthdaysController::validateActions()
{
    const QMEventList selected = selectedBirthdays();
    // all_of is true for an empty list, so emptiness is tested separately. One event stored
    // elsewhere is enough to turn removing off, in line with clear(), which refuses a mixed
    // selection as a whole.
    const bool removable = !selected.isEmpty() &&
                           std::all_of(selected.cbegin(), selected.cend(), [](const QMEventPtr& e) {
                               return e->storeLocation() == ListFileLocation;
                           });
    m_removeButton->setEnabled(removable);
    m_clearAction->setEnabled(removable);
    m_undoAction->setEnabled(m_undoStack->canUndo());
    m_redoAction->setEnabled(m_undoStack->canRedo());
    // Without a command to undo the stack's text is empty, and filling it in would leave "Undo"
    // with a trailing space, hence the plain form.
    m_undoAction->setText(m_undoStack->canUndo() ? tr("Undo %1").arg(m_undoStack->undoText())
                                                 : tr("Undo"));
    m_redoAction->setText(m_undoStack->canRedo() ? tr("Redo %1").arg(m_undoStack->redoText())
                                                 : tr("Redo"));
}
