// The all-birthdays window without the mouse and through assistive technology: sorting from
// the keyboard, Tab out of the table, focus and selection together, closing keys, what the
// accessibility tree says; and a header click while the edited date cannot be read.

#include "listwindow/allbirthdaysmodel.h"
#include "listwindowfixture.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList names(const AllBirthdaysController& c)
{
    QStringList result;
    for (const QMEventPtr& e : c.birthdays())
        result.append(e->name());
    return result;
}

// Carla (1980-03-02) and Anna (1995-12-24) from the list file.
QMEventList twoBirthdays()
{
    return {listBirthday(QStringLiteral("Carla"), gmtDate(1980, 3, 2)),
            listBirthday(QStringLiteral("Anna"), gmtDate(1995, 12, 24))};
}

QMEventList onePerson()
{
    return {std::make_shared<FakePersonEvent>(QStringLiteral("Dora"), gmtDate(1970, 1, 5),
                                              BirthdayType)};
}

QLineEdit* editor(AllBirthdaysController& c, int row, int column)
{
    return qobject_cast<QLineEdit*>(c.table()->indexWidget(c.table()->model()->index(row, column)));
}

void clickHeader(AllBirthdaysController& c, int column)
{
    QHeaderView* header = c.table()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class TestListWindowKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A header click while the edited date cannot be read: the edit stays open with its text,
    // a beep, and the order and the sort settings stay as they were. Dora is an address-book
    // person, whose date is written to the address book.
    void headerClickDuringAnUnreadableDate_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("list file") << QStringLiteral("Anna");
        QTest::newRow("address book") << QStringLiteral("Dora");
    }

    void headerClickDuringAnUnreadableDate()
    {
        QFETCH(QString, who);
        ListWindowWorld world(twoBirthdays(), onePerson());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window()));
        const QStringList before = names(c);
        const int row = int(before.indexOf(who));
        const QMEventPtr event = c.birthdayAtRow(row);
        const QString date = event->dateComponents()->toString();
        const QModelIndex index = c.table()->model()->index(row, ListColumn::Date);
        c.table()->setCurrentIndex(index);
        c.table()->edit(index);
        QLineEdit* edit = editor(c, row, ListColumn::Date);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("soon"));

        clickHeader(c, ListColumn::Date);
        QTest::qWait(50);
        QVERIFY(world.dialogs.beeps >= 1);
        QVERIFY(c.isEditing());
        QCOMPARE(names(c), before);
        QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), 0);
        QCOMPARE(c.table()->horizontalHeader()->sortIndicatorSection(), int(ListColumn::Name));
        QLineEdit* still = editor(c, row, ListColumn::Date);
        QVERIFY(still);
        QCOMPARE(still->text(), QStringLiteral("soon"));
        QCOMPARE(event->dateComponents()->toString(), date);
    }

    // View ▸ Sort By does what the header does: the key, the direction, the indicator.
    void sortByFromTheMenu()
    {
        ListWindowWorld world(twoBirthdays(), onePerson());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        const QList<QAction*> columns = c.sortColumnActions();
        const QList<QAction*> orders = c.sortOrderActions();
        QCOMPARE(columns.size(), int(ListColumn::Count));
        QCOMPARE(columns.at(ListColumn::Date)->text(), QStringLiteral("Date"));
        QVERIFY(columns.at(ListColumn::Name)->isChecked());
        QVERIFY(orders.at(0)->isChecked());

        columns.at(ListColumn::Date)->trigger();
        QCOMPARE(names(c), (QStringList{"Dora", "Carla", "Anna"}));
        QCOMPARE(world.settings.store().integerForKey(Keys::SortKey), qint64(ListColumn::Date));
        QCOMPARE(c.table()->horizontalHeader()->sortIndicatorSection(), int(ListColumn::Date));
        // Again on the sorted column: the direction stays (the menu has its own for that).
        columns.at(ListColumn::Date)->trigger();
        QCOMPARE(names(c), (QStringList{"Dora", "Carla", "Anna"}));
        QVERIFY(columns.at(ListColumn::Date)->isChecked());

        orders.at(1)->trigger();
        QCOMPARE(names(c), (QStringList{"Anna", "Carla", "Dora"}));
        QCOMPARE(world.settings.store().integerForKey(Keys::SortOrder), 1);
        QCOMPARE(c.table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

        // A header click shows in the menu.
        clickHeader(c, ListColumn::Name);
        QVERIFY(columns.at(ListColumn::Name)->isChecked());
        QVERIFY(!columns.at(ListColumn::Date)->isChecked());
        QVERIFY(orders.at(1)->isChecked());
        QCOMPARE(names(c), (QStringList{"Dora", "Carla", "Anna"}));
    }

    // Tab and Shift+Tab go from the table to the statistics and the Remove button and back;
    // the focus frame is always on a selected row, so Delete takes the row it shows.
    void tabLeavesTheTableAndDeleteTakesTheFocusedRow()
    {
        ListWindowWorld world(twoBirthdays());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window()));
        QTableView* table = c.table();
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(table->currentIndex().row())});

        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(1)});
        // Home and End go to the first and the last row, as in a list.
        QTest::keyClick(table, Qt::Key_Home);
        QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(0)});
        QTest::keyClick(table, Qt::Key_End);
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(1)});

        // Forward round the window and back again, the Remove button on the way.
        QWidgetList forward{table};
        for (int i = 0; i < 4 && (i == 0 || forward.last() != table); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward.append(QApplication::focusWidget());
        }
        QCOMPARE(forward.last(), table);
        QVERIFY(forward.size() >= 3);
        QVERIFY(std::any_of(forward.cbegin(), forward.cend(), [](const QWidget* w) {
            return w->objectName() == QLatin1String("removeButton");
        }));
        QWidgetList backward{table};
        for (int i = 1; i < forward.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            backward.prepend(QApplication::focusWidget());
        }
        QCOMPARE(backward, forward);

        // Space on a flag cell that has the focus frame ticks it.
        const QMEventPtr second = c.birthdayAtRow(1);
        table->setCurrentIndex(table->model()->index(1, ListColumn::Active));
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(!second->active());
        QTest::keyClick(table, Qt::Key_Space);
        QVERIFY(second->active());

        // Space on the button removes the selected row, and the row that takes its place is
        // selected with the focus frame.
        const QMEventPtr carla = c.birthdayAtRow(1);
        while (QApplication::focusWidget()->objectName() != QLatin1String("removeButton"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(names(c), QStringList{"Anna"});
        QVERIFY(!world.store().events().contains(carla));
        QCOMPARE(c.selectedBirthdays(), QMEventList{c.birthdayAtRow(table->currentIndex().row())});
        QTest::keyClick(table, Qt::Key_Delete);
        QCOMPARE(names(c), QStringList());
    }

    // Ctrl+W and Escape close the window as its close button does; Escape in an editor only
    // ends the edit.
    void ctrlWAndEscapeClose()
    {
        ListWindowWorld world(twoBirthdays());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window()));
        QTest::keyClick(c.table(), Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!c.window()->isVisible());

        c.showWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.window()));
        const QModelIndex name = c.table()->model()->index(0, ListColumn::Name);
        c.table()->setCurrentIndex(name);
        c.table()->edit(name);
        QLineEdit* edit = editor(c, 0, ListColumn::Name);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!c.isEditing());
        QVERIFY(c.window()->isVisible());
        QTest::keyClick(c.table(), Qt::Key_Escape);
        QTRY_VERIFY(!c.window()->isVisible());
    }

    // What assistive technology reads: the statistics and problems by their text, the flags as
    // named check boxes with their state, every operable control by a name.
    void theAccessibilityTreeSaysWhatIsShown()
    {
        ListWindowWorld world(twoBirthdays(), onePerson());
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(c.window()));
        world.book->read = {QStringLiteral("/cards/bad.vcf: no END:VCARD")};
        world.book->announce();

        QAccessibleInterface* stats =
            QAccessible::queryAccessibleInterface(c.window()->findChild<QLabel*>("stats"));
        QCOMPARE(stats->text(QAccessible::Name), c.statsText());
        QVERIFY(stats->text(QAccessible::Name).contains(QLatin1String("Number of events: 3")));
        QAccessibleInterface* problems =
            QAccessible::queryAccessibleInterface(c.window()->findChild<QLabel*>("problems"));
        QVERIFY(problems->text(QAccessible::Name).contains(QLatin1String("no END:VCARD")));

        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(c.table())->tableInterface();
        QVERIFY(table);
        for (const int column : {int(ListColumn::Active), int(ListColumn::Locked)}) {
            QAccessibleInterface* cell = table->cellAt(0, column);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name),
                     column == ListColumn::Active ? QStringLiteral("Active")
                                                  : QStringLiteral("Locked"));
            QVERIFY(cell->state().checkable);
            QCOMPARE(bool(cell->state().checked), column == ListColumn::Active);
        }
    }

    // The title is marked while the list has changes that are not in its file.
    void theTitleMarksUnsavedChanges()
    {
        ListWindowWorld world(twoBirthdays());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.birthdays"));
        QVERIFY(world.store().saveFilename(path));
        QVERIFY(world.store().openFilename(path, false));
        world.settings.store().setObject(*BirthdayListLocation::bookmarkDataForPath(path, nullptr),
                                         Keys::BirthdayListAlias);
        AllBirthdaysController& c = world.make();
        c.showWindow();
        QCOMPARE(c.window()->windowTitle(), QStringLiteral("2 events[*]"));
        QVERIFY(!c.window()->isWindowModified());
        c.birthdayAtRow(0)->setActive(false);
        testHub().post(Notifications::BirthdayChanged, nullptr);
        QVERIFY(c.window()->isWindowModified());
        QCOMPARE(world.store().saveToDefaultLocation(nullptr, true), 1);
        QVERIFY(!c.window()->isWindowModified());
        c.addBirthday();
        QVERIFY(c.window()->isWindowModified());
        QCOMPARE(c.window()->windowTitle(), QStringLiteral("3 events[*]"));
    }

    // The selection as events, whatever its ranges: scattered rows, an extension, and a single
    // cell, which is no row.
    void selectedBirthdaysFollowTheRanges()
    {
        QMEventList many;
        for (int i = 0; i < 10; ++i)
            many.append(listBirthday(QStringLiteral("P%1").arg(i), gmtDate(1980, 3, 2)));
        ListWindowWorld world(many);
        AllBirthdaysController& c = world.make();
        const QMEventList rows = c.birthdays();
        c.selectBirthdays({rows[7], rows[1], rows[2], rows[5]});
        QCOMPARE(c.selectedBirthdays(), (QMEventList{rows[1], rows[2], rows[5], rows[7]}));
        QCOMPARE(c.table()->currentIndex().row(), 5);
        c.selectBirthdays({rows[3], rows[9]}, true);
        QCOMPARE(c.selectedBirthdays(),
                 (QMEventList{rows[1], rows[2], rows[3], rows[5], rows[7], rows[9]}));
        c.selectBirthdays({rows[0]});
        QCOMPARE(c.selectedBirthdays(), QMEventList{rows[0]});
        QItemSelectionModel* selection = c.table()->selectionModel();
        selection->select(c.table()->model()->index(4, ListColumn::Age),
                          QItemSelectionModel::Select);
        QCOMPARE(c.selectedBirthdays(), QMEventList{rows[0]});
        c.selectBirthdays({});
        QVERIFY(c.selectedBirthdays().isEmpty());
    }
};

QTEST_MAIN(TestListWindowKeyboard)
#include "tst_listwindowkeyboard.moc"
