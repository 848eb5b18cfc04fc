#pragma once

// The window of all events: the list-file birthdays and the address-book dates in one sortable
// table, edited in place, with adding and removing (undoable), statistics and printing. One
// instance per application; it owns the window, is the table's data source and the target of
// the window's commands, and keeps the list in step with the store through the notification
// hub.

#include "listwindow/allbirthdaysemptystate.h"
#include "listwindow/birthdaydelegate.h"
#include "model/qmevent.h"
#include "platform/notificationcenter.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AddressBook;
class AllBirthdaysModel;
class NameRanking;
class QMEvents;
class AllBirthdaysTable;
class Dialogs;
class QAction;
class QLabel;
class QMainWindow;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTableView;
class QUndoStack;
class ResponderChangeWindow;

class AllBirthdaysController : public QObject
{
    Q_OBJECT

public:
    // What the window works with: the store whose events it lists and changes, the address
    // book whose problems show under the table, and the dialogs it asks with.
    struct Parts
    {
        QMEvents& store;
        AddressBook& addressBook;
        // Where the window tells the user why a date cannot be changed here.
        Dialogs& dialogs;
        // Shows a person of the address book for editing (a click on the name).
        std::function<void(const QMEventPtr&)> openInAddressBook;
    };
    explicit AllBirthdaysController(const Parts& parts, QObject* parent = nullptr);
    ~AllBirthdaysController() override;

    // The application's list window, which the composition root makes on first use.
    static AllBirthdaysController& sharedAllBirthdaysController();

    void showWindow();
    // Closes as the title bar's button does: refused while the edited text cannot be taken.
    void closeWindow();
    QMainWindow* window() const;
    QTableView* table() const;

    // Commands. Each refuses with the system beep while the edited text cannot be taken.
    void addBirthday();
    void clear();
    void printMe();
    // Prints the table onto a printer set up by printInfo() (or by the caller).
    void printTo(QPrinter& printer) const;
    static void printInfo(QPrinter& printer);
    // Pushes the edited text into the event; false when the date cannot be read. The edit
    // stays open.
    bool endEditing();
    bool isEditing() const;

    QAction* newBirthdayAction() const { return m_newBirthdayAction; }
    QAction* clearAction() const { return m_clearAction; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QAction* printAction() const { return m_printAction; }
    // Ctrl+W and Escape: closes the window as its title bar does.
    QAction* closeAction() const { return m_closeAction; }
    // View ▸ Sort By: one checkable action per column, then Ascending and Descending.
    QList<QAction*> sortColumnActions() const { return m_sortColumnActions; }
    QList<QAction*> sortOrderActions() const { return m_sortOrderActions; }
    QUndoStack* undoManager() const { return m_undoStack; }

    // The displayed list and its rows.
    QMEventList birthdays() const;
    QMEventPtr birthdayAtRow(int row) const;
    int rowOfBirthday(const QMEventPtr& event) const;
    QMEventList selectedBirthdays() const;
    // Events not in the list are skipped; the last one selected is the current row.
    void selectBirthdays(const QMEventList& events, bool byExtendingSelection = false);
    void scrollToSelection();

    qint64 sortKey() const;
    void setSortKey(qint64 key);
    qint64 sortOrder() const;
    void setSortOrder(qint64 order);

    QString statsText() const;
    QString problemsText() const;

    // How an address-book person is shown for editing (tests replace it).
    void setPersonOpener(std::function<void(const QMEventPtr&)> opener);
    // Where the window learns, while it has no event, which address books are read.
    void setReadSources(std::function<QList<AllBirthdaysEmptyState::Source>()> sources);
    // Shown in place of the table while there is no event; for tests.
    AllBirthdaysEmptyState* emptyState() const { return m_emptyState; }
    bool isShowingEmptyState() const;

Q_SIGNALS:
    // The empty state's buttons that lead out of the window.
    void addressBookPreferencesRequested();
    void importRequested();

public:

    // Notification handlers.
    void birthdayFileChanged(const Notification& notification = {});
    void birthdayChanged(const Notification& notification = {});
    // Another program changed only values of these events (see QMEvents): their rows are
    // updated where they are, and move only when the order needs it.
    void addressBookEventsChanged(const QMEventList& events);
    void localeChanged();

    // The steps of the undoable changes (see undocommands.h).
    QMEventPtr insertEmptyBirthday();
    void takeBackBirthday(const QMEventPtr& birthday);
    void takeOutBirthdays(const QMEventList& birthdays);
    void putBackBirthdays(const QMEventList& birthdays);

    // The column clicked in the header, as the user does it.
    void didClickTableColumn(int column);
    // Sorts by the column in the order (-1 ascending, 1 descending); false, with the beep,
    // while the edited text cannot be taken.
    bool sortBy(int column, qint64 order);

private:
    void buildWindow();
    void buildActions();
    void retranslate();
    void fitColumnWidths();
    void updateBirthdays();
    void updateOrderAndSelection();
    QMEventList stillShown(const QMEventList& events) const;
    bool resortChangedBirthday();
    void storeChanged(const Notification& notification);
    bool updateRowsInPlace(const QMEventList& events);
    void placeRow(const QMEventPtr& event, QMEventList& placed);
    void updateStats();
    void updateStatsForChange(const std::optional<qint64>& before,
                              const std::optional<qint64>& after, const DateComponents& today);
    void showStats();
    // The age an event adds to the average: birthdays with a year only.
    static std::optional<qint64> countedAge(const QMEvent& event, const DateComponents& today);
    void updateProblems();
    // The table, or the empty state while there is no event.
    void showTableOrEmptyState();
    void setHighlightedTableColumn(int column);
    void buildSortActions();
    void retranslateSortActions();
    void validateSortActions();
    void validateActions();
    void selectionDidChange();
    bool shouldEditIndex(const QModelIndex& index);
    // Tells the user, when the event's date cannot be changed here, where it can; true then.
    bool refuseDateChange(const QMEvent& event);
    bool setObjectValue(int row, int column, const QVariant& value);
    void editorKey(BirthdayDelegate::Key key);
    void continueEditing(bool forward);
    void startEditing(int row, int column);
    void reopenRefusedEdit(const QPersistentModelIndex& index, const QString& text);
    void abortEditing();
    void undo();
    void redo();
    bool windowShouldClose();
    void windowWillClose();
    void beep() const;

    QMEvents& m_store;
    AddressBook& m_addressBook;
    Dialogs& m_dialogs;
    // The one ranking the window's sorts share: it keeps the names' keys between sorts.
    std::unique_ptr<NameRanking> m_nameRanking;
    ResponderChangeWindow* m_window = nullptr;
    AllBirthdaysTable* m_table = nullptr;
    AllBirthdaysModel* m_model = nullptr;
    BirthdayDelegate* m_delegate = nullptr;
    QLabel* m_stats = nullptr;
    QStackedWidget* m_pages = nullptr;
    AllBirthdaysEmptyState* m_emptyState = nullptr;
    std::function<QList<AllBirthdaysEmptyState::Source>()> m_readSources;
    QLabel* m_problems = nullptr;
    QPushButton* m_removeButton = nullptr;
    QUndoStack* m_undoStack = nullptr;
    QAction* m_newBirthdayAction = nullptr;
    QAction* m_clearAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_closeAction = nullptr;
    QList<QAction*> m_sortColumnActions;
    QList<QAction*> m_sortOrderActions;
    std::unique_ptr<QPrinter> m_printer;
    std::function<void(const QMEventPtr&)> m_personOpener;

    bool m_tableViewNeedsUpdate = false;
    bool m_updatingOrderAndSelectionLock = false;
    bool m_tableWillContinueEditing = false;
    // An edit closed with an unreadable date, until it is opened again with its text.
    QPersistentModelIndex m_refusedEdit;
    // What the pending re-sort is about: one event this window changed, when nothing else
    // changed since the list was last sorted; then only that row moves.
    QMEventPtr m_changedBirthday;
    int m_changedRow = -1;
    bool m_needsFullUpdate = true;
    // The store's notice that follows an outside change already shown in place.
    bool m_storeChangeShown = false;
    QMEventList m_sortedStoreEvents;
    int m_highlightedColumn = -1;
    // The statistics' sums, kept so that one edit does not walk every event.
    qint64 m_ageSum = 0;
    qint64 m_agesCounted = 0;
    int m_statsEventCount = 0;
    DateComponents m_statsDay;
};
