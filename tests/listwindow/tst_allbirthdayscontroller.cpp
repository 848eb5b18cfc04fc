// The all-birthdays window driven as its user drives it: sorting by the header, editing with
// the keyboard, adding and removing with undo, the statistics, the rules of the Clear command,
// and the refreshes from the store that change rows in place.

#include "listwindow/allbirthdaysmodel.h"
#include "listwindowfixture.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "platform/localization.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

namespace {

// Lists the names in the order of birthdays(), which the tests take as the order of the rows.
QStringList names(const AllBirthdaysController& c)
{
    QStringList result;
    for (const QMEventPtr& e : c.birthdays())
        result.append(e->name());
    return result;
}

// Three list-file birthdays: Carla (1980-03-02), Anna (1995-12-24), Bert (no year, 07-01).
QMEventList threeBirthdays()
{
    // This order matters: it differs from the order by name (Anna, Bert, Carla) and from the order
    // by month and day (Carla, Bert, Anna), so a test can tell which of the three it sees.
    return {listBirthday(QStringLiteral("Carla"), gmtDate(1980, 3, 2)),
            listBirthday(QStringLiteral("Anna"), gmtDate(1995, 12, 24)),
            listBirthday(QStringLiteral("Bert"), gmtDate(DateComponents::Undefined, 7, 1))};
}

// By name Dora comes after the three list-file birthdays, so adding her leaves their rows as they
// are.
QMEventList onePerson()
{
    return {std::make_shared<FakePersonEvent>(QStringLiteral("Dora"), gmtDate(1970, 1, 5),
                                              BirthdayType)};
}

// Gives null when the cell has no open editor, so the tests also use it to ask whether and where
// an edit is going on. The pointer is valid only as long as the view keeps that editor.
QLineEdit* editor(AllBirthdaysController& c, int row, int column)
{
    return qobject_cast<QLineEdit*>(c.table()->indexWidget(c.table()->model()->index(row, column)));
}

// Makes the cell current and asks the view to edit it, as a key or double click would. Returns
// null when the edit is refused, as happens for the name of an address-book person.
QLineEdit* startEdit(AllBirthdaysController& c, int row, int column)
{
    const QModelIndex index = c.table()->model()->index(row, column);
    c.table()->setCurrentIndex(index);
    c.table()->edit(index);
    return editor(c, row, column);
}

// With everything selected the first key replaces the old text. Real key events are sent, so the
// editor takes the text as typed by the user and not as set by the program.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own ListWindowWorld, prepares its settings, book and people, and then calls
// make(), so that the controller starts from that state. Beeps and alerts are counted in
// world.dialogs over the whole test, so the expected numbers add up from step to step.
class TestAllBirthdaysController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelPassesTheTesterThroughEveryChange();
    void statistics_data();
    void statistics();
    void aDateKeptElsewhereIsRefusedWithWhereToChangeIt();
    void headerClicksFlipOrKeepTheDirection();
    void sortKeyOutOfRangeShowsTheStoreOrder();
    void tickingABoxMovesTheRowOnlyWhenSortedByIt_data();
    void tickingABoxMovesTheRowOnlyWhenSortedByIt();
    void tabAndBacktabMoveWithinTheRow();
    void returnCommitsAndResorts();
    void altReturnBeeps();
    void clickingAnotherRowCommits();
    void unreadableDateBlocksAddingSortingAndClosing();
    void clickingAwayFromAnUnreadableDateKeepsTheText();
    void addThenUndoAndRedo();
    void removeThreeThenUndoAndRedo();
    void clearRefusesAddressBookEvents();
    void editingAnAddressBookNameOpensThePerson();
    void notificationsResortKeepingSelection();
    void ownNotificationIsIgnoredAndEditsDeferOthers();
    void closingCommitsAndSavesSilently();
    void showsAddressBookProblemsUntilTheyClear();
    void focusChangesArePosted();
    void followsLocaleAndLanguage();
    void rowsAndOrderFollowThePeople();
};

void TestAllBirthdaysController::modelPassesTheTesterThroughEveryChange()
{
    ListWindowWorld world(threeBirthdays(), onePerson());
    AllBirthdaysController& c = world.make();
    // The tester follows the model's signals and checks its rows and indexes after each one. In
    // this mode a broken rule fails the test instead of only being logged.
    QAbstractItemModelTester tester(c.table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A reset would make the view drop its selection and editors, so the changes have to arrive as
    // inserted, removed, moved or changed rows. The count is checked at the end.
    QSignalSpy resets(c.table()->model(), &QAbstractItemModel::modelReset);
    c.selectBirthdays({c.birthdayAtRow(1)});
    c.didClickTableColumn(ListColumn::Date);
    // The second click on the same column turns the direction round, so the rows now stand as
    // Anna, Bert, Carla, Dora.
    c.didClickTableColumn(ListColumn::Date);
    c.addBirthday();
    QVERIFY(c.isEditing());
    c.undoAction()->trigger();
    // Rows 0 and 2 are Anna and Carla, both from the list file, so clear() accepts them. They are
    // not neighbours, which makes the model remove two separate ranges.
    c.selectBirthdays({c.birthdays()[0], c.birthdays()[2]});
    c.clear();
    c.undoAction()->trigger();
    // Goes straight to the store, so the row has to come through the store's own notice and not
    // through a command of the controller.
    world.store().addBirthday(listBirthday(QStringLiteral("Emil"), gmtDate(2001, 1, 1)));
    // Three list birthdays, one person and Emil: the added birthday and the removal were both
    // undone.
    QCOMPARE(c.birthdays().size(), 5);
    QCOMPARE(resets.count(), 0);
}

void TestAllBirthdaysController::aDateKeptElsewhereIsRefusedWithWhereToChangeIt()
{
    ListWindowWorld world;
    const ABPersonPtr ann = world.book->addPerson(
        QStringLiteral("ann"), {{kABFirstNameProperty, QStringLiteral("Ann")},
                                {kABBirthdayComponentsProperty, QVariant::fromValue(gmtDate(1980, 5, 12))}});
    world.book->refusal = QStringLiteral("Change it in Thunderbird's address book.");
    // The fake source hands out whatever stands in this list, so the store has to be told to
    // reload before it knows of Ann.
    world.people->events = {QMBirthday::eventWithABPerson(*ann)};
    world.store().reloadAddressBookEvents();
    AllBirthdaysController& c = world.make();
    QCOMPARE(c.table()->model()->rowCount(), 1);
    // One answer for each of the two alerts expected below. The last check makes sure that nothing
    // else was asked.
    world.dialogs.alertAnswers = {0, 0};
    const QModelIndex date = c.table()->model()->index(0, ListColumn::Date);
    // Asked to edit the date: the user learns where to change it, and no editor opens.
    c.table()->edit(date);
    QVERIFY(!c.isEditing());
    QCOMPARE(world.dialogs.alerts.size(), 1);
    QCOMPARE(world.dialogs.alerts.first().message, world.book->refusal);
    QVERIFY(world.dialogs.alerts.first().title.contains(QStringLiteral("Ann")));
    // A value that reaches the table otherwise is refused the same way; the book keeps its date.
    QVERIFY(!c.table()->model()->setData(date, QVariant::fromValue(gmtDate(1981, 1, 1))));
    QCOMPARE(world.dialogs.alerts.size(), 2);
    QCOMPARE(ann->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>(), gmtDate(1980, 5, 12));
    QVERIFY(!world.book->hasUnsavedChanges());
    // Where the book takes changes, the date is edited as ever.
    world.book->refusal.clear();
    c.table()->edit(date);
    QVERIFY(c.isEditing());
    QCOMPARE(world.dialogs.alerts.size(), 2);
    QVERIFY(world.dialogs.unexpected.isEmpty());
}

void TestAllBirthdaysController::statistics_data()
{
    QTest::addColumn<QMEventList>("birthdays");
    QTest::addColumn<QMEventList>("persons");
    QTest::addColumn<QString>("stats");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << QMEventList{} << QMEventList{}
                           << "No events"
                           << "0 events";
    // Aged 30 and 41 on 15 June 2025; the no-year birthday and the other date do not count.
    QTest::newRow("four events")
        << QMEventList{listBirthday(QStringLiteral("A"), gmtDate(1995, 1, 1)),
                       listBirthday(QStringLiteral("B"), gmtDate(DateComponents::Undefined, 2, 2))}
        << QMEventList{std::make_shared<FakePersonEvent>(QStringLiteral("C"), gmtDate(1984, 6, 15),
                                                         BirthdayType),
                       std::make_shared<FakePersonEvent>(QStringLiteral("C (wedding)"),
                                                         gmtDate(1900, 6, 1), AnniversaryType)}
        << "Number of events: 4\nAverage person age: 35.5 years"
        << "4 events";
}

void TestAllBirthdaysController::statistics()
{
    QFETCH(QMEventList, birthdays);
    QFETCH(QMEventList, persons);
    QFETCH(QString, stats);
    QFETCH(QString, title);
    ListWindowWorld world(birthdays, persons);
    AllBirthdaysController& c = world.make();
    QCOMPARE(c.table()->model()->rowCount(), birthdays.size() + persons.size());
    QCOMPARE(c.statsText(), stats);
    // "[*]" is Qt's placeholder for the mark of a modified window; windowTitle() returns it as it
    // was set.
    QCOMPARE(c.window()->windowTitle(), title + QStringLiteral("[*]"));
}

void TestAllBirthdaysController::headerClicksFlipOrKeepTheDirection()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    QHeaderView* header = c.table()->horizontalHeader();
    // Without stored sort settings the list starts by name, ascending.
    QCOMPARE(names(c), (QStringList{"Anna", "Bert", "Carla"}));
    QCOMPARE(header->sortIndicatorSection(), int(ListColumn::Name));

    c.didClickTableColumn(ListColumn::Name);
    QCOMPARE(names(c), (QStringList{"Carla", "Bert", "Anna"}));
    // The stored order is 1 for descending and -1 for ascending; the stored key is the number of
    // the column, 0 for the name and 1 for the date.
    QCOMPARE(world.settings.store().integerForKey(Keys::SortOrder), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    // Another column: its key, the same direction (dates by month and day: 03-02, 07-01, 12-24).
    c.didClickTableColumn(ListColumn::Date);
    QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), 1);
    QCOMPARE(world.settings.store().integerForKey(Keys::SortOrder), 1);
    // The same names as in ascending name order, but reached by date from the latest to the
    // earliest: 12-24, 07-01, 03-02. The year plays no part.
    QCOMPARE(names(c), (QStringList{"Anna", "Bert", "Carla"}));
    QCOMPARE(header->sortIndicatorSection(), int(ListColumn::Date));

    c.didClickTableColumn(ListColumn::Date);
    QCOMPARE(world.settings.store().integerForKey(Keys::SortOrder), -1);
    QCOMPARE(names(c), (QStringList{"Carla", "Bert", "Anna"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // A click through the header itself goes the same way.
    const QRect section(header->sectionViewportPosition(ListColumn::Name), 0,
                        header->sectionSize(ListColumn::Name), header->height());
    c.window()->show();
    // A header view takes its mouse events through its viewport, so the click is sent there and in
    // the viewport's coordinates.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section.center());
    QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), 0);
    // The direction is kept from the last click on the date, -1, so the names come out ascending.
    QCOMPARE(names(c), (QStringList{"Anna", "Bert", "Carla"}));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

void TestAllBirthdaysController::sortKeyOutOfRangeShowsTheStoreOrder()
{
    ListWindowWorld world(threeBirthdays());
    // No column has the number 7. Both settings are written before make(), so the controller meets
    // them when it is built.
    world.settings.store().setInteger(7, Keys::SortKey);
    world.settings.store().setInteger(1, Keys::SortOrder);
    AllBirthdaysController& c = world.make();
    // Reversed, as any order of 1 is, but otherwise as the store keeps them.
    QCOMPARE(names(c), (QStringList{"Bert", "Anna", "Carla"}));
    // The header still needs a column for its arrow, and falls back to the name.
    QCOMPARE(c.table()->horizontalHeader()->sortIndicatorSection(), int(ListColumn::Name));
}

void TestAllBirthdaysController::tickingABoxMovesTheRowOnlyWhenSortedByIt_data()
{
    QTest::addColumn<int>("sortKey");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    // Inactive ones first; ties keep the store's order (Carla, Anna, Bert).
    QTest::newRow("sorted by active")
        << 4 << QStringList{"Carla", "Anna", "Bert"} << QStringList{"Bert", "Carla", "Anna"};
    QTest::newRow("sorted by name")
        << 0 << QStringList{"Anna", "Bert", "Carla"} << QStringList{"Anna", "Bert", "Carla"};
}

void TestAllBirthdaysController::tickingABoxMovesTheRowOnlyWhenSortedByIt()
{
    QFETCH(int, sortKey);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    ListWindowWorld world(threeBirthdays());
    world.settings.store().setInteger(sortKey, Keys::SortKey);
    AllBirthdaysController& c = world.make();
    QCOMPARE(names(c), before);
    // Looked up in the expected starting order and then held as an event, because the row number
    // may change with the tick while the event stays the same.
    const QMEventPtr bert = c.birthdayAtRow(before.indexOf(QStringLiteral("Bert")));
    c.selectBirthdays({bert});
    QAbstractItemModel* model = c.table()->model();
    // The same role that a click on the check box sets. With key 4 Bert moves from row 2 to row 0;
    // by name he stays in row 1.
    QVERIFY(model->setData(model->index(c.rowOfBirthday(bert), ListColumn::Active), Qt::Unchecked,
                           Qt::CheckStateRole));
    QVERIFY(!bert->active());
    QCOMPARE(names(c), after);
    // The selection has to follow the event to its new row and must not stay on the old row
    // number.
    QCOMPARE(c.selectedBirthdays(), QMEventList{bert});
    QCOMPARE(c.table()
                 ->model()
                 ->index(c.rowOfBirthday(bert), ListColumn::Active)
                 .data(Qt::CheckStateRole)
                 .toInt(),
             int(Qt::Unchecked));
}

void TestAllBirthdaysController::tabAndBacktabMoveWithinTheRow()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    const QMEventPtr anna = c.birthdayAtRow(0);

    // Shift+Tab in the first text column and Tab in the last one do nothing.
    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    QVERIFY(name);
    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
    // Comparing the pointers shows that the editor was left open, not closed and opened again.
    QCOMPARE(editor(c, 0, ListColumn::Name), name);

    // Tab from the name stores it and goes on in the date cell of the same row, no re-sort.
    retype(name, QStringLiteral("Zoe"));
    QTest::keyClick(name, Qt::Key_Tab);
    QCOMPARE(anna->name(), QStringLiteral("Zoe"));
    // By name Zoe now belongs in the last row. The row must stay put while its editing goes on, or
    // the date cell would open somewhere else.
    QCOMPARE(c.birthdayAtRow(0), anna);
    QLineEdit* date = editor(c, 0, ListColumn::Date);
    QVERIFY(date);
    QCOMPARE(date->text(), QStringLiteral("12/24/1995"));
    QTest::keyClick(date, Qt::Key_Tab);
    // The date is the last text column, so Tab keeps the very same editor open.
    QCOMPARE(editor(c, 0, ListColumn::Date), date);

    // Shift+Tab back to the name.
    QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(editor(c, 0, ListColumn::Name));
    QVERIFY(c.isEditing());
    QCOMPARE(c.birthdayAtRow(0), anna);
}

void TestAllBirthdaysController::returnCommitsAndResorts()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    retype(name, QStringLiteral("Zoe"));
    // Tab commits the name but does not end the editing of the row; only Return below lets the
    // list sort itself.
    QTest::keyClick(name, Qt::Key_Tab);
    QLineEdit* date = editor(c, 0, ListColumn::Date);
    retype(date, QStringLiteral("1/2/1990"));
    QTest::keyClick(date, Qt::Key_Return);
    QVERIFY(!c.isEditing());
    QCOMPARE(names(c), (QStringList{"Bert", "Carla", "Zoe"}));
    // The typed 1/2/1990 is read with the month first, as 2 January. Read with the day first it
    // would be 1 February.
    QCOMPARE(c.birthdayAtRow(2)->dateComponents()->toString(), QStringLiteral("1990-01-02"));
    // Zoe was edited in row 0 and now stands in row 2, still selected.
    QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(2)});
    QCOMPARE(world.dialogs.beeps, 0);
    QVERIFY(world.store().dirty());
}

void TestAllBirthdaysController::altReturnBeeps()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    QLineEdit* name = startEdit(c, 1, ListColumn::Name);
    QTest::keyClick(name, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(world.dialogs.beeps, 1);
    // The key is refused with a beep and nothing else: the same editor stays open, with nothing
    // committed.
    QCOMPARE(editor(c, 1, ListColumn::Name), name);
}

void TestAllBirthdaysController::clickingAnotherRowCommits()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.showWindow();
    // Keyboard focus moves only in an active window, and the commit here depends on the editor
    // losing it, so the test waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(c.window()));
    const QMEventPtr anna = c.birthdayAtRow(0);
    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    // Makes sure that the editor really has the focus, which the click on the other row then takes
    // away.
    name->setFocus();
    retype(name, QStringLiteral("Zoe"));
    QTableView* table = c.table();
    const QRect other = table->visualRect(table->model()->index(1, ListColumn::When));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(anna->name(), QStringLiteral("Zoe"));
    // The name is stored at once, but the end of the editing may need a turn of the event loop, so
    // this check waits.
    QTRY_VERIFY(!c.isEditing());
    QCOMPARE(names(c), (QStringList{"Bert", "Carla", "Zoe"}));
}

void TestAllBirthdaysController::unreadableDateBlocksAddingSortingAndClosing()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    QLineEdit* date = startEdit(c, 0, ListColumn::Date);
    retype(date, QStringLiteral("soon"));
    // Called directly, endEditing() reports the unreadable text by its result alone. The beeps
    // counted below come from the commands that it stops.
    QVERIFY(!c.endEditing());

    c.addBirthday();
    QCOMPARE(world.dialogs.beeps, 1);
    QCOMPARE(world.store().count(), 3);
    // A refused command must not leave an undo step behind.
    QCOMPARE(c.undoManager()->count(), 0);

    c.didClickTableColumn(ListColumn::Date);
    QCOMPARE(world.dialogs.beeps, 2);
    QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), 0);
    // The arrow has to stay with the column the list is really sorted by, although another one was
    // clicked.
    QCOMPARE(c.table()->horizontalHeader()->sortIndicatorSection(), int(ListColumn::Name));

    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(world.dialogs.beeps, 3);
    // close() returns false when the window turns the close event down.
    QVERIFY(!c.window()->close());
    QCOMPARE(world.dialogs.beeps, 4);
    QVERIFY(c.window()->isVisible());
    QCOMPARE(editor(c, 0, ListColumn::Date)->text(), QStringLiteral("soon"));
    // The unreadable text lives only in the editor; the birthday keeps its last good date.
    QCOMPARE(c.birthdayAtRow(0)->dateComponents()->toString(), QStringLiteral("1995-12-24"));
}

void TestAllBirthdaysController::clickingAwayFromAnUnreadableDateKeepsTheText()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.window()));
    const QMEventPtr anna = c.birthdayAtRow(0);
    QLineEdit* date = startEdit(c, 0, ListColumn::Date);
    date->setFocus();
    retype(date, QStringLiteral("soon"));
    QTableView* table = c.table();
    const QRect other = table->visualRect(table->model()->index(2, ListColumn::When));
    // Unlike a command, a click on another row takes the focus from the editor before anyone can
    // refuse it. The controller therefore has to bring the edit back, with its text.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other.center());

    QCOMPARE(world.dialogs.beeps, 1);
    QTRY_VERIFY(c.isEditing());
    // Asked for again by the row of the event, because the editor that returns need not be the
    // widget that was left.
    QLineEdit* again = editor(c, c.rowOfBirthday(anna), ListColumn::Date);
    QVERIFY(again);
    QCOMPARE(again->text(), QStringLiteral("soon"));
    QCOMPARE(anna->dateComponents()->toString(), QStringLiteral("1995-12-24"));
    // The click hit another row, yet the selection goes back to the birthday whose date is still
    // unreadable.
    QCOMPARE(c.selectedBirthdays(), QMEventList{anna});

    // Once readable, the same text is taken as any other.
    retype(again, QStringLiteral("12/25/1995"));
    QTest::keyClick(again, Qt::Key_Return);
    QTRY_VERIFY(!c.isEditing());
    QCOMPARE(anna->dateComponents()->toString(), QStringLiteral("1995-12-25"));
    // Still the one beep from the click: the corrected date was taken silently.
    QCOMPARE(world.dialogs.beeps, 1);
}

void TestAllBirthdaysController::addThenUndoAndRedo()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    c.addBirthday();
    QCOMPARE(world.store().count(), 4);
    // A new birthday is selected by itself. value(0) gives a null pointer for an empty selection,
    // so a failure shows in the next check and does not crash.
    const QMEventPtr added = c.selectedBirthdays().value(0);
    QVERIFY(added);
    QCOMPARE(added->name(), QStringLiteral("Name"));
    QLineEdit* name = editor(c, c.rowOfBirthday(added), ListColumn::Name);
    QVERIFY(name);
    // The placeholder is selected, so the keys below replace it without a call to retype().
    QCOMPARE(name->selectedText(), QStringLiteral("Name"));
    QCOMPARE(c.undoAction()->text(), QStringLiteral("Undo Add new birthday"));
    QTest::keyClicks(name, QStringLiteral("Ines"));
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(names(c), (QStringList{"Anna", "Bert", "Carla", "Ines"}));

    // One undo takes the whole birthday away: the name typed after adding it did not become a step
    // of its own.
    c.undoAction()->trigger();
    QCOMPARE(world.store().count(), 3);
    QVERIFY(!world.store().events().contains(added));
    QVERIFY(c.redoAction()->isEnabled());

    // Redo adds a fresh empty birthday and edits its name.
    c.redoAction()->trigger();
    QCOMPARE(world.store().count(), 4);
    const QMEventPtr again = c.selectedBirthdays().value(0);
    // Redo runs the command afresh, so there is a new object with the placeholder name, and the
    // typed "Ines" does not return.
    QVERIFY(again && again != added);
    QCOMPARE(again->name(), QStringLiteral("Name"));
    QVERIFY(editor(c, c.rowOfBirthday(again), ListColumn::Name));
}

void TestAllBirthdaysController::removeThreeThenUndoAndRedo()
{
    QMEventList birthdays = threeBirthdays();
    birthdays.append(listBirthday(QStringLiteral("Emil"), gmtDate(2001, 8, 8)));
    ListWindowWorld world(birthdays);
    AllBirthdaysController& c = world.make();
    c.window()->show();
    // The rows are Anna, Bert, Carla and Emil, so this picks all but Bert and leaves a gap in the
    // selection.
    const QMEventList three{c.birthdayAtRow(0), c.birthdayAtRow(2), c.birthdayAtRow(3)};
    c.selectBirthdays(three);
    QVERIFY(c.clearAction()->isEnabled());
    c.clearAction()->trigger();
    QCOMPARE(names(c), (QStringList{"Bert"}));
    QVERIFY(c.selectedBirthdays().isEmpty());
    QCOMPARE(c.undoAction()->text(), QStringLiteral("Undo Remove birthdays"));

    c.undoAction()->trigger();
    QCOMPARE(world.store().count(), 4);
    // The lists compare pointers, so undo has to put back the same objects, not copies of them,
    // and select them again.
    QCOMPARE(c.selectedBirthdays(), three);
    for (const QMEventPtr& e : three)
        QVERIFY(world.store().events().contains(e));

    c.redoAction()->trigger();
    QCOMPARE(names(c), (QStringList{"Bert"}));
    // A second round shows that redo removes the same three and leaves a state that undo can
    // restore once more.
    c.undoAction()->trigger();
    QCOMPARE(c.selectedBirthdays(), three);
}

void TestAllBirthdaysController::clearRefusesAddressBookEvents()
{
    ListWindowWorld world(threeBirthdays(), onePerson());
    AllBirthdaysController& c = world.make();
    auto* remove = c.window()->findChild<QPushButton*>(QStringLiteral("removeButton"));
    QVERIFY(remove);
    QVERIFY(!remove->isEnabled());
    QVERIFY(!c.clearAction()->isEnabled());
    c.selectBirthdays({c.birthdayAtRow(0)});
    QVERIFY(remove->isEnabled());
    QVERIFY(c.clearAction()->isEnabled());
    // The second argument adds to the selection instead of replacing it. One address-book event
    // among the selected is enough to disable the command.
    c.selectBirthdays({c.birthdayAtRow(names(c).indexOf(QStringLiteral("Dora")))}, true);
    QCOMPARE(c.selectedBirthdays().size(), 2);
    QVERIFY(!remove->isEnabled());
    QVERIFY(!c.clearAction()->isEnabled());
    // Called past the disabled action, clear() has to check the rule itself: it beeps, removes
    // nothing, not even Anna, and leaves no undo step.
    c.clear();
    QCOMPARE(world.dialogs.beeps, 1);
    QCOMPARE(world.store().count(), 4);
    QCOMPARE(c.undoManager()->count(), 0);
    QVERIFY(c.printAction()->isEnabled());
    QVERIFY(c.newBirthdayAction()->isEnabled());

    // Each source shows its own picture.
    QAbstractItemModel* model = c.table()->model();
    // QIcon has no comparison of its own, so each picture is drawn at one fixed size and the
    // images are compared.
    auto picture = [&](int row) {
        return model->index(row, ListColumn::StoreLocation)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .pixmap(16, 16)
            .toImage();
    };
    const QImage listFile = picture(0);
    const QImage person = picture(names(c).indexOf(QStringLiteral("Dora")));
    QVERIFY(!listFile.isNull() && !person.isNull());
    QVERIFY(listFile != person);
    // The column shows only a picture, so its meaning is also given as text for screen readers.
    QCOMPARE(model->index(0, ListColumn::StoreLocation).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Birthday list"));
}

void TestAllBirthdaysController::editingAnAddressBookNameOpensThePerson()
{
    ListWindowWorld world(threeBirthdays(), onePerson());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    QMEventList opened;
    // Takes the place of whatever opens a person, and only records the events it is given.
    c.setPersonOpener([&](const QMEventPtr& e) { opened.append(e); });
    const int dora = names(c).indexOf(QStringLiteral("Dora"));
    // No editor opens for the name of a person in the address book, since the list is not where
    // that name is kept. The request goes to the opener, once and with this very event.
    QVERIFY(!startEdit(c, dora, ListColumn::Name));
    QVERIFY(!c.isEditing());
    QCOMPARE(opened, QMEventList{c.birthdayAtRow(dora)});
    QCOMPARE(c.birthdayAtRow(dora)->name(), QStringLiteral("Dora"));
    // Its date is edited in place, like any other.
    QVERIFY(startEdit(c, dora, ListColumn::Date));
}

void TestAllBirthdaysController::notificationsResortKeepingSelection()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    const QMEventPtr carla = c.birthdayAtRow(2);
    c.selectBirthdays({carla});
    // Changes the object behind the controller's back, so the rows are right only after the
    // notification. The cast holds because listBirthday() makes Birthday objects.
    static_cast<Birthday&>(*carla).setName(QStringLiteral("Aaron"));
    // The null sender stands for someone other than the controller, whose own posts are ignored.
    testHub().post(Notifications::BirthdayChanged, nullptr);
    QCOMPARE(names(c), (QStringList{"Aaron", "Anna", "Bert"}));
    QCOMPARE(c.selectedBirthdays(), QMEventList{carla});

    // A new list file: the whole list anew, the selection not kept.
    world.store().setEvents({listBirthday(QStringLiteral("Otto"), gmtDate(1960, 1, 1))});
    testHub().post(Notifications::BirthdayFileChanged, nullptr);
    QCOMPARE(names(c), (QStringList{"Otto"}));
    QVERIFY(c.selectedBirthdays().isEmpty());
    QCOMPARE(c.window()->windowTitle(), QStringLiteral("1 events[*]"));
}

void TestAllBirthdaysController::ownNotificationIsIgnoredAndEditsDeferOthers()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.window()->show();
    const QMEventPtr carla = c.birthdayAtRow(2);
    static_cast<Birthday&>(*carla).setName(QStringLiteral("Aaron"));
    testHub().post(Notifications::BirthdayChanged, &c);
    // Posted with the controller as sender, the change is taken as already dealt with. Aaron stays
    // in row 2 although he belongs in row 0.
    QCOMPARE(c.birthdayAtRow(2), carla);

    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    // This notice is from elsewhere and would sort the list, but an open editor puts it off so
    // that the row does not move under the user.
    testHub().post(Notifications::DayChanged, nullptr);
    QCOMPARE(c.birthdayAtRow(2), carla);
    QCOMPARE(editor(c, 0, ListColumn::Name), name);
    QTest::keyClick(name, Qt::Key_Return);
    // Return ends the edit, and the postponed sorting finally moves Aaron to the top.
    QCOMPARE(c.birthdayAtRow(0), carla);

    // An edit given up with Escape lets the put-off re-sort run as well.
    name = startEdit(c, 1, ListColumn::Name);
    const QMEventPtr last = c.birthdayAtRow(2);
    // The rows are now Aaron, Anna, Bert. Bert becomes "Aaaa", which sorts before "Aaron", so he
    // has to go from row 2 to row 0.
    static_cast<Birthday&>(*last).setName(QStringLiteral("Aaaa"));
    testHub().post(Notifications::BirthdayChanged, nullptr);
    QCOMPARE(c.birthdayAtRow(2), last);
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!c.isEditing());
    // Giving up an edit stores nothing, so the sorting cannot rely on a commit. It may run from
    // the event loop, hence the waiting check.
    QTRY_COMPARE(c.birthdayAtRow(0), last);
}

void TestAllBirthdaysController::closingCommitsAndSavesSilently()
{
    ListWindowWorld world(threeBirthdays());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.birthdays"));
    // The list is saved first, so that the bookmark in the settings is made for a file that
    // exists, and then opened, so that the store has a file to save to.
    QVERIFY(world.store().saveFilename(path));
    QVERIFY(world.store().openFilename(path, false));
    world.settings.store().setObject(*BirthdayListLocation::bookmarkDataForPath(path, nullptr),
                                     Keys::BirthdayListAlias);
    AllBirthdaysController& c = world.make();
    c.window()->show();
    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    retype(name, QStringLiteral("Anne"));
    // Closes with the name editor still open, so one call has to commit the text, save the list
    // and let the window go, without asking anything.
    QVERIFY(c.window()->close());
    QCOMPARE(world.dialogs.beeps, 0);
    QVERIFY(!world.store().dirty());
    // Loads the list again from the path, to look for the new name after a round trip through the
    // file.
    QVERIFY(world.store().openFilename(path, false));
    QVERIFY(names(c).contains(QStringLiteral("Anne")));
    QVERIFY(!world.settings.store().dataForKey(QStringLiteral("All Birthdays")).isEmpty());
}

void TestAllBirthdaysController::showsAddressBookProblemsUntilTheyClear()
{
    ListWindowWorld world;
    // Set before make(), so the window has to show problems that were there before it, without any
    // signal.
    world.book->read = {QStringLiteral("'/home/u/contacts/x.vcf': not a vCard")};
    AllBirthdaysController& c = world.make();
    QVERIFY(c.problemsText().contains(QStringLiteral("x.vcf': not a vCard")));
    world.book->read.clear();
    world.book->written = {QStringLiteral("'/home/u/contacts/y.vcf': read-only")};
    // Changing the lists of the fake book says nothing to anyone; announce() emits the signal that
    // makes the controller read them again.
    world.book->announce();
    QVERIFY(!c.problemsText().contains(QStringLiteral("x.vcf")));
    QVERIFY(c.problemsText().contains(QStringLiteral("y.vcf': read-only")));
    world.book->written.clear();
    world.book->announce();
    QVERIFY(c.problemsText().isEmpty());
}

void TestAllBirthdaysController::focusChangesArePosted()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    c.showWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.window()));
    // Made only once the window is active, so the focus changes that come with its opening are not
    // counted.
    QSignalSpy posts(&testHub(), &NotificationCenter::responderDidBecomeFirstResponder);
    QLineEdit* name = startEdit(c, 0, ListColumn::Name);
    name->setFocus();
    QTRY_VERIFY(!posts.isEmpty());
    // Several posts may arrive while the editor opens, so only the last one is looked at. Its
    // first argument carries the notification, whose sender must be the editor itself.
    QCOMPARE(posts.last().value(0).value<Notification>().sender.data(), name);
}

void TestAllBirthdaysController::followsLocaleAndLanguage()
{
    ListWindowWorld world(threeBirthdays());
    AllBirthdaysController& c = world.make();
    QAbstractItemModel* model = c.table()->model();
    QCOMPARE(model->index(0, ListColumn::Date).data().toString(), QStringLiteral("12/24/1995"));
    QCOMPARE(model->index(1, ListColumn::Date).data().toString(), QStringLiteral("07/01"));

    // A default-made QLocale copies the present default, which is put back at the end because
    // other tests expect dates in the US form.
    const QLocale previous;
    // Two separate things are switched: the default locale for the form of the dates, and the
    // installed translation for the texts.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Localization::install(QLocale(QStringLiteral("de_DE")));
    c.localeChanged();
    QCOMPARE(model->index(0, ListColumn::Date).data().toString(), QStringLiteral("24.12.1995"));
    QCOMPARE(model->index(1, ListColumn::Date).data().toString(), QStringLiteral("01.07."));
    QCOMPARE(model->headerData(ListColumn::Date, Qt::Horizontal).toString(),
             QStringLiteral("Datum"));
    // Title and menu texts follow the language through the event loop, so they are waited for,
    // while the cells and headers above are right at once.
    QTRY_COMPARE(c.window()->windowTitle(), QStringLiteral("3 Ereignisse[*]"));
    QTRY_COMPARE(c.clearAction()->text(), QStringLiteral("Löschen"));
    QVERIFY(c.statsText().startsWith(QStringLiteral("Anzahl der Ereignisse: 3")));
    Localization::uninstall();
    QLocale::setDefault(previous);
    c.localeChanged();
    QTRY_COMPARE(c.window()->windowTitle(), QStringLiteral("3 events[*]"));
}

// The address book's events are kept by the store between reloads; whatever changes in a
// person shows in the rows and their order.
void TestAllBirthdaysController::rowsAndOrderFollowThePeople()
{
    ListWindowWorld world(threeBirthdays());
    // The active flag is no standard field of a person, so the book has to know the property and
    // its type before the test sets it further down.
    world.book->addPropertiesAndTypes({{QMAddressBookEvent::ActiveProperty, kABIntegerProperty}});
    ABMultiValue dates;
    // The identifier "w" ties this date to the anniversary event made from it below.
    dates.append(QVariant::fromValue(gmtDate(1999, 8, 1)), kABAnniversaryLabel,
                 QStringLiteral("w"));
    const ABPersonPtr dora = world.book->addPerson(
        QStringLiteral("dora"),
        {{kABFirstNameProperty, QStringLiteral("Dora")},
         {kABBirthdayComponentsProperty, QVariant::fromValue(gmtDate(1970, 1, 5))},
         {kABOtherDateComponentsProperty, QVariant::fromValue(dates)}});
    // One person gives two events, so a change to Dora has to reach two rows.
    world.people->events = {QMBirthday::eventWithABPerson(*dora),
                            QMAnniversary::anniversaryWithABPerson(*dora, QStringLiteral("w"))};
    world.store().reloadAddressBookEvents();
    AllBirthdaysController& c = world.make();
    QCOMPARE(names(c), (QStringList{"Anna", "Bert", "Carla", "Dora", "Dora (Anniversary)"}));
    // The events in the source stay the same objects. Only the signal says that something in the
    // people behind them has changed.
    const auto changed = [&] { Q_EMIT world.people->changedExternally(); };

    dora->setValue(QStringLiteral("Aaron"), kABFirstNameProperty);
    changed();
    // Both rows take their name from the person, so one new first name moves two rows from the end
    // to the top.
    QCOMPARE(names(c), (QStringList{"Aaron", "Aaron (Anniversary)", "Anna", "Bert", "Carla"}));

    // By date (03-02 Carla, 07-01 Bert, 08-01 the anniversary, 12-24 Anna), the birthday
    // moved from January to September.
    c.didClickTableColumn(ListColumn::Date);
    dora->setValue(QVariant::fromValue(gmtDate(1970, 9, 9)), kABBirthdayComponentsProperty);
    changed();
    // The new birthday, 09-09, falls between the anniversary on 08-01 and Anna on 12-24, so it
    // moves from the first row to row 3.
    QCOMPARE(names(c), (QStringList{"Carla", "Bert", "Aaron (Anniversary)", "Aaron", "Anna"}));
    const QAbstractItemModel& model = *c.table()->model();
    // The expected text comes from the model's own formatter, so the check is about the new date
    // and not about how dates are written.
    QCOMPARE(model.index(3, ListColumn::Date).data().toString(),
             static_cast<const AllBirthdaysModel&>(model).formatter().stringForDateComponents(
                 gmtDate(1970, 9, 9)));
    // From 1970 to 2025 makes 55 years, but on 15 June the birthday on 9 September is still to
    // come, so the age is 54.
    QCOMPARE(model.index(3, ListColumn::Age).data().toLongLong(), 54);

    // By the flag: the inactive first.
    c.didClickTableColumn(ListColumn::Active);
    // Written as a 64-bit integer, in line with the integer type registered for the property
    // above.
    dora->setValue(qint64(0), QMAddressBookEvent::ActiveProperty);
    changed();
    QCOMPARE(names(c).first(), QStringLiteral("Aaron"));
    QCOMPARE(model.index(0, ListColumn::Active).data(Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
    // A checked second row shows that the flag switched off the birthday alone. If the anniversary
    // of the same person had gone inactive too, it would stand here unchecked.
    QCOMPARE(model.index(1, ListColumn::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// The tests use real widgets, so this main function sets up a full QApplication.
QTEST_MAIN(TestAllBirthdaysController)
#include "tst_allbirthdayscontroller.moc"
