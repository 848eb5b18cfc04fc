// The all-birthdays window while it has no event: what it says it reads, the ways out of the
// emptiness, and that it goes and comes back with the events, by keyboard too.

#include "listwindowfixture.h"
#include "platform/localization.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using Source = AllBirthdaysEmptyState::Source;
// Lets the type travel in a QVariant, which is how Qt Test keeps the values of a data column.
Q_DECLARE_METATYPE(Source)

class TestListWindowEmptyState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saysWhatItReads_data();
    void saysWhatItReads();
    void givesWayToTheTableWhenAnEventComes();
    void buttonsLeadOutByKeyboard();
    void speaksGerman();
};

void TestListWindowEmptyState::saysWhatItReads_data()
{
    QTest::addColumn<QList<Source>>("sources");
    QTest::addColumn<QStringList>("lines");
    // Without a source there is a single line and no heading.
    QTest::newRow("nothing found") << QList<Source>{}
                                   << QStringList{QStringLiteral("No address book was found on this computer.")};
    // Covers a folder below the home directory, shown with "~", a book with no people, and one
    // with an error. The error wins over the count: the damaged file has 1 person but is only said
    // to be unreadable.
    QTest::newRow("a book of each kind")
        << QList<Source>{{QStringLiteral("vCard folder"), QDir::homePath() + QStringLiteral("/.contacts/family"), 3, {}},
                         {QStringLiteral("Thunderbird"), QStringLiteral("/p/abook.sqlite"), 0, {}},
                         {QStringLiteral("vCard file"), QStringLiteral("/x.vcf"), 1, QStringLiteral("damaged")}}
        << QStringList{QStringLiteral("Birthdays are read from:"),
                       QStringLiteral("• vCard folder ~/.contacts/family: 3 people, none with a birthday or another date"),
                       QStringLiteral("• Thunderbird /p/abook.sqlite: no people"),
                       QStringLiteral("• vCard file /x.vcf: could not be read")};
}

void TestListWindowEmptyState::saysWhatItReads()
{
    QFETCH(QList<Source>, sources);
    QFETCH(QStringList, lines);
    ListWindowWorld world;
    AllBirthdaysController& c = world.make();
    int asked = 0;
    // Counts the calls, so that the test can tell a fresh reading from a text kept from before.
    c.setReadSources([&] {
        ++asked;
        return sources;
    });
    QVERIFY(c.isShowingEmptyState());
    // One source per line, so a missing, extra or misplaced line fails as well.
    QCOMPARE(c.emptyState()->sourcesText().split(u'\n'), lines);
    QCOMPARE(c.statsText(), QStringLiteral("No events"));
    // Read afresh whenever the store changes, as a book read later may change what it says.
    const int before = asked;
    world.store().reloadAddressBookEvents();
    // Only asks for at least one more reading; how many a single change causes is left open.
    QVERIFY(asked > before);
}

void TestListWindowEmptyState::givesWayToTheTableWhenAnEventComes()
{
    ListWindowWorld world;
    AllBirthdaysController& c = world.make();
    c.showWindow();
    // The visibility checks and the mouse click below need the window on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(c.window()));
    QVERIFY(c.isShowingEmptyState());
    QVERIFY(!c.table()->isVisible());
    // One click does three things, checked below: it adds a birthday, brings up the table in place
    // of the empty state, and opens an editor.
    QTest::mouseClick(c.emptyState()->addBirthdayButton(), Qt::LeftButton);
    QVERIFY(!c.isShowingEmptyState());
    QVERIFY(c.table()->isVisible());
    QCOMPARE(c.table()->model()->rowCount(), 1);
    QVERIFY(c.isEditing());
    QVERIFY(c.statsText().startsWith(QStringLiteral("Number of events: 1")));
    // Undone, the window is empty again and the keyboard is on its first button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The edit has to be over before undo is triggered, so that undo meets the list and not an
    // open editor.
    QVERIFY(!c.isEditing());
    c.undoAction()->trigger();
    QVERIFY(c.isShowingEmptyState());
    // The widget that had the focus is gone from view by now, so the focus has to be placed anew
    // for the keyboard to go on working.
    QCOMPARE(QApplication::focusWidget(), c.emptyState()->addBirthdayButton());
}

void TestListWindowEmptyState::buttonsLeadOutByKeyboard()
{
    ListWindowWorld world;
    AllBirthdaysController& c = world.make();
    // The spies have to exist before the keys are pressed, as they record only what is emitted
    // after their creation.
    QSignalSpy preferences(&c, &AllBirthdaysController::addressBookPreferencesRequested);
    QSignalSpy import(&c, &AllBirthdaysController::importRequested);
    c.showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(c.window()));
    // Sets a known starting point; from here on each key goes to whatever has the focus, so a
    // wrong tab order shows at the next comparison.
    c.emptyState()->addBirthdayButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c.emptyState()->addressBooksButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(preferences.count(), 1);
    // Starts from the button just pressed, so pressing it must not have moved the focus elsewhere.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c.emptyState()->importButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(import.count(), 1);
    for (QPushButton* b : {c.emptyState()->addBirthdayButton(), c.emptyState()->addressBooksButton(),
                           c.emptyState()->importButton()})
        QVERIFY(!b->text().isEmpty() && b->focusPolicy() & Qt::TabFocus);
}

void TestListWindowEmptyState::speaksGerman()
{
    // Installed before the window is made, so that its texts are created in German.
    Localization::install(QLocale(QStringLiteral("de_DE")));
    {
        // The block ends the life of the window before the language is switched back.
        ListWindowWorld world;
        AllBirthdaysController& c = world.make();
        c.setReadSources([] {
            // The kind of source is handed over already in German; only the words after the path
            // come from the translation. One person takes the singular.
            return QList<Source>{{QStringLiteral("vCard-Ordner"), QStringLiteral("/k"), 1, {}}};
        });
        QCOMPARE(c.emptyState()->addBirthdayButton()->text(), QStringLiteral("Geburtstag hinzufügen"));
        // The last line, as the heading stands above the sources.
        QCOMPARE(c.emptyState()->sourcesText().split(u'\n').last(),
                 QStringLiteral("• vCard-Ordner /k: 1 Person, ohne Geburtstag oder anderes Datum"));
        QCOMPARE(c.statsText(), QStringLiteral("Keine Ereignisse"));
    }
    Localization::install(QLocale(QStringLiteral("en_US")));
    // The line for a single source can be had without a window, and comes without the bullet that
    // the list puts before it.
    QCOMPARE(AllBirthdaysEmptyState::lineFor({QStringLiteral("vCard file"), QStringLiteral("/x.vcf"), 1, {}}),
             QStringLiteral("vCard file /x.vcf: 1 person, without a birthday or another date"));
}

QTEST_MAIN(TestListWindowEmptyState)
#include "tst_listwindowemptystate.moc"
