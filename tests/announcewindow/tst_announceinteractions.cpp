/*
 * Drives the announcement window the way a user would, through its context menu, mouse, keyboard,
 * tray menu and close button, and checks what each action does to the store, the model and the
 * signals sent out. A typical test builds an AnnounceWindowFixture, fills its store, calls start()
 * and then compares menu texts or triggers an action found by its text. Settings that shape the
 * start are written before start(), while events added afterwards must reach the view and the tray
 * without another call. A fresh in-memory address book stands behind the events that come from a
 * person. Expected dates count from a fixed first day: two days ahead is Saturday, March 16, 2024.
 */
#include "announce/announcetablemodel.h"
#include "announcewindow/announcecontextmenu.h"
#include "announcewindow/announceicons.h"
#include "announcewindow/announceview.h"
#include "announcewindow/announcewindow.h"
#include "announcewindow/autohighlightview.h"
#include "announcewindow/traymenu.h"
#include "announcewindowfixture.h"
#include "memoryaddressbook.h"
#include "model/qmbirthday.h"
#include "addressbook/abmultivalue.h"
#include "desktop/desktoplauncher.h"
#include "platform/localization.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Emails = QList<std::pair<QString, QString>>;

namespace {

// Flattens a menu into strings that one QCOMPARE can check: hidden actions are left out,
// separators become "---" and disabled items get the prefix "(off) ". An index into the result
// matches the index in menu->actions() only while no action is hidden.
QStringList texts(const QMenu* menu)
{
    QStringList result;
    for (const QAction* action : menu->actions())
        if (action->isVisible())
            result.append(action->isSeparator()
                          ? QStringLiteral("---")
                          : (action->isEnabled() ? QString() : QStringLiteral("(off) ")) +
                                action->text());
    return result;
}

// Compares the raw action text, so a literal ampersand has to be given doubled, as the menu stores
// it. Gives null when no action has the text, and the first one when several do.
QAction* actionNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The point is in viewport coordinates, so mouse and context menu events aimed at it go to
// view->viewport(), not to the view. Ask again after the model changes, since the row may have
// moved.
QPoint rowCentre(AnnounceView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace

// Qt Test runs the private slots as tests. init() and cleanup() surround each of them and each
// data row, and a slot ending in _data supplies the rows for the test of the same name.
class TestAnnounceInteractions : public QObject
{
    Q_OBJECT

    std::unique_ptr<MemoryAddressBook> m_ownBook;
    // Borrowed from m_ownBook and valid from init() to cleanup(); person() dereferences it without
    // a check.
    MemoryAddressBook* m_book = nullptr;

    // Adds a person to the address book and returns the birthday event made from it. The uid
    // serves as the first name too, and the birthday falls two days after Today, in 1980. With no
    // e-mails the property is left out altogether instead of being stored as an empty list.
    QMEventPtr person(const QString& uid, const Emails& emails)
    {
        ABMultiValue values;
        int i = 0;
        // Identifiers count up from "e1" in list order, which the choice of the primary address
        // below relies on.
        for (const auto& [address, label] : emails)
            values.append(address, label, QStringLiteral("e%1").arg(++i));
        // The last address becomes the primary one. With two addresses that is "e2", so a menu
        // that puts the primary first has to reverse the order given here.
        if (!emails.isEmpty())
            values.setPrimaryIdentifier(QStringLiteral("e%1").arg(emails.size()));
        // Month and day are taken from a real date, so the two-day offset still holds across the
        // end of a month.
        const QDate d = Today.addDays(2);
        ABValues properties{
            {kABFirstNameProperty, uid},
            {kABBirthdayComponentsProperty,
             QVariant::fromValue(DateComponents(1980, d.month(), d.day(), Calendar::gregorian()))}};
        if (!emails.isEmpty())
            properties.insert(kABEmailProperty, QVariant::fromValue(values));
        return QMBirthday::eventWithABPerson(*m_book->addPerson(uid, properties));
    }

private Q_SLOTS:
    // The expected texts are English, so the language is fixed here instead of being taken from
    // the machine's locale.
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void init()
    {
        m_ownBook = std::make_unique<MemoryAddressBook>();
        m_book = m_ownBook.get();
    }

    void cleanup()
    {
        m_ownBook.reset();
    }

    // An event without an address book person gets just the five common entries, with none for the
    // address book or e-mail. The menu is built from the event's state at the time of the call, so
    // it is asked for again after the lock is set.
    void menuOfAListFileBirthday()
    {
        AnnounceWindowFixture f;
        const auto ann = birthdayIn("Ann", 2);
        f.store.addBirthday(ann);
        f.start();
        // The caller owns the returned menu. Declared after the fixture, it is destroyed before
        // it.
        std::unique_ptr<QMenu> menu(f.controller->contextMenu()->menuForEvent(ann, nullptr));
        QCOMPARE(texts(menu.get()), (QStringList{"(off) Saturday, March 16, 2024", "---", "Lock",
                                                 "Deactivate", "Show in list of all birthdays"}));
        ann->setLocked(true);
        menu.reset(f.controller->contextMenu()->menuForEvent(ann, nullptr));
        QCOMPARE(texts(menu.get()).at(2), QStringLiteral("Unlock"));
        // The command carries its event as action data, which later tests use to tell which row a
        // menu belongs to.
        QCOMPARE(actionNamed(menu.get(), "Unlock")->data().value<QMEventPtr>(), QMEventPtr(ann));
    }

    void menuAndTrayInGerman()
    {
        Localization::install(QLocale(QStringLiteral("de_DE")));
        // A failing QCOMPARE returns from the test at once, so English is restored by a
        // destructor; otherwise one failure here would make the later tests fail on their texts.
        // As it is declared before the fixture, the fixture is still torn down in German.
        struct English
        {
            ~English() { Localization::install(QLocale(QStringLiteral("en_US"))); }
        } restore;
        AnnounceWindowFixture f;
        const auto ann = birthdayIn("Ann", 2);
        f.store.addBirthday(ann);
        f.start();
        std::unique_ptr<QMenu> menu(f.controller->contextMenu()->menuForEvent(ann, nullptr));
        QCOMPARE(texts(menu.get()),
                 (QStringList{"(off) Samstag, 16. März 2024", "---", "Fixieren", "Deaktivieren",
                              "In der Liste aller Geburtstage zeigen"}));
        const QStringList tray = texts(f.tray.menu);
        QCOMPARE(tray.first(), QStringLiteral("(off) Geburtstage"));
        // Index 1 is skipped: it is the line for Ann, and this test compares only the fixed
        // entries around it.
        QCOMPARE(tray.mid(2), (QStringList{"---", "Geburtstage zeigen", "Alle Geburtstage …",
                                           "Einstellungen …", "Beenden"}));
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Geburtstage"));
    }

    void menuOfAnAddressBookPerson_data()
    {
        QTest::addColumn<Emails>("emails");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("no e-mail") << Emails{} << QStringList{"Show in Address Book"};
        QTest::newRow("two, the primary first")
            << Emails{{"ann@home.example", kABHomeLabel}, {"ann@work.example", kABWorkLabel}}
            << QStringList{"Show in Address Book", "---", "(off) E-mail", "ann@work.example (Work)",
                           "ann@home.example (Home)"};
        QTest::newRow("an ampersand stays one")
            << Emails{{"tom&jerry@example.org", QStringLiteral("Club")}}
            << QStringList{"Show in Address Book", "---", "(off) E-mail",
                           "tom&&jerry@example.org (Club)"};
    }

    // The first five entries match those of a plain event; whatever the address book adds follows
    // them, so the data rows list only that tail.
    void menuOfAnAddressBookPerson()
    {
        QFETCH(Emails, emails);
        QFETCH(QStringList, tail);
        AnnounceWindowFixture f;
        f.start();
        const QMEventPtr event = person(QStringLiteral("Ann"), emails);
        std::unique_ptr<QMenu> menu(f.controller->contextMenu()->menuForEvent(event, nullptr));
        const QStringList items = texts(menu.get());
        QCOMPARE(items.mid(0, 5), (QStringList{"(off) Saturday, March 16, 2024", "---", "Lock",
                                               "Deactivate", "Show in list of all birthdays"}));
        // The date, the separator and three commands take up indexes 0 to 4, so the tail begins at
        // 5.
        QCOMPARE(items.mid(5), tail);
        // The person is shown in the address book the way the application says.
        actionNamed(menu.get(), "Show in Address Book")->trigger();
        QCOMPARE(f.openedInAddressBook, QMEventList{event});
        if (emails.isEmpty())
            return;
        // The e-mail items carry their address and open a link that keeps it one address.
        QAction* last = menu->actions().last();
        // With two addresses, the work one is primary and is listed first, which leaves the home
        // one, emails[0], at the end. With a single address, first and last are the same.
        QCOMPARE(last->data().toString(), emails[0].first); // the primary came first
        last->trigger();
        QCOMPARE(f.launcher.opened.size(), 1);
        QCOMPARE(f.launcher.opened[0].scheme(), QStringLiteral("mailto"));
        QCOMPARE(f.launcher.opened[0].path(QUrl::FullyDecoded), last->data().toString());
        QVERIFY(!f.launcher.opened[0].hasQuery());
    }

    // Follows each command through to its effects: the event's flag, one change notification per
    // command, the dirty store and the style the model gives the row.
    void lockUnlockAndDeactivate()
    {
        AnnounceWindowFixture f;
        const auto ann = birthdayIn("Ann", 2);
        const auto bob = birthdayIn("Bob", 3);
        f.store.addBirthdays({ann, bob});
        // Adding events may mark the store as changed, so the flag is cleared first; dirty()
        // further down then speaks for the lock command alone.
        f.store.setDirty(false);
        f.start();
        AnnounceContextMenu* commands = f.controller->contextMenu();
        // Created after start(), so notifications from filling the store and starting up are not
        // counted.
        QSignalSpy changed(&testHub(), &NotificationCenter::birthdayChangedNotification);
        std::unique_ptr<QMenu> menu(commands->menuForEvent(ann, nullptr));
        actionNamed(menu.get(), "Lock")->trigger();
        QVERIFY(ann->locked());
        QCOMPARE(changed.size(), 1);
        // The view is the sender although the change came from a menu command, so a receiver can
        // tell where it originated.
        QCOMPARE(changed[0][0].value<Notification>().sender.data(), f.controller->view());
        QVERIFY(f.store.dirty());
        QCOMPARE(
            f.controller->model()->index(0, 0).data(AnnounceTableModel::StyleNameRole).toString(),
            QStringLiteral("locked"));

        // The earlier menu still offers "Lock"; only a newly built one has "Unlock".
        menu.reset(commands->menuForEvent(ann, nullptr));
        actionNamed(menu.get(), "Unlock")->trigger();
        QVERIFY(!ann->locked());
        QCOMPARE(
            f.controller->model()->index(0, 0).data(AnnounceTableModel::StyleNameRole).toString(),
            QStringLiteral("standard"));

        menu.reset(commands->menuForEvent(ann, nullptr));
        actionNamed(menu.get(), "Deactivate")->trigger();
        QVERIFY(!ann->active());
        // One notification each for lock, unlock and deactivate, so a command that announced its
        // change twice would show up here.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(f.controller->model()->rowCount(), 1); // only Bob is left to announce

        // This command changes nothing itself: it hands the event on through a signal of the
        // controller.
        QSignalSpy show(f.controller.get(), &AnnounceWindowController::showInListRequested);
        menu.reset(commands->menuForEvent(bob, nullptr));
        actionNamed(menu.get(), "Show in list of all birthdays")->trigger();
        QCOMPARE(show.size(), 1);
        QCOMPARE(show[0][0].value<QMEventPtr>(), QMEventPtr(bob));
    }

    void pressAndHoldOpensTheMenuAQuickClickNothing()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 2), birthdayIn("Bob", 3)});
        f.start();
        AnnounceView* view = f.controller->view();
        QWidget* viewport = view->viewport();
        const QPoint row1 = rowCentre(view, 1);

        QTest::mouseClick(viewport, Qt::LeftButton, {}, row1);
        // Waiting past the hold time shows that the release cancelled the pending menu; checking
        // straight after the click would pass even with the timer still running.
        QTest::qWait(AnnounceView::PressAndHoldMs + 150);
        QVERIFY(!view->activeMenu());
        QVERIFY(!view->selectionModel() || view->selectionModel()->selectedIndexes().isEmpty());

        // A drag within the half second: no menu.
        QTest::mousePress(viewport, Qt::LeftButton, {}, row1);
        // The button stays down for the whole wait, so only the movement of 20 pixels can have
        // called the menu off.
        QTest::mouseMove(viewport, row1 + QPoint(20, 0));
        QTest::qWait(AnnounceView::PressAndHoldMs + 150);
        QVERIFY(!view->activeMenu());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, row1 + QPoint(20, 0));

        QElapsedTimer held;
        held.start();
        QTest::mousePress(viewport, Qt::LeftButton, {}, row1);
        // Polls until the menu appears, since it opens from the event loop some time after the
        // press.
        QTRY_VERIFY(view->activeMenu());
        // The 20 ms of slack allow for a timer that fires slightly early; a menu opening clearly
        // before the hold time still fails.
        QVERIFY(held.elapsed() >= AnnounceView::PressAndHoldMs - 20);
        // Index 2 is the lock command, after the date and the separator. Its event shows that the
        // menu belongs to the pressed row, not to the first one.
        QCOMPARE(view->activeMenu()->actions().at(2)->data().value<QMEventPtr>()->name(),
                 QStringLiteral("Bob"));
        view->activeMenu()->close();
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, row1);
    }

    // The placeholder counts as a row in the model but has no event behind it, so a valid index
    // alone must not lead to a menu.
    void secondaryClickOpensTheMenuButNotOnThePlaceholder()
    {
        AnnounceWindowFixture f;
        f.start(); // nothing to announce: the placeholder row
        AnnounceView* view = f.controller->view();
        QCOMPARE(f.controller->model()->rowCount(), 1);
        QContextMenuEvent onPlaceholder(QContextMenuEvent::Mouse, rowCentre(view, 0),
                                        view->viewport()->mapToGlobal(rowCentre(view, 0)));
        QCoreApplication::sendEvent(view->viewport(), &onPlaceholder);
        QVERIFY(!view->activeMenu());
        // A position away from the rows gives null instead of a menu.
        QVERIFY(!view->menuForPosition(QPoint(2, 500)));

        f.store.addBirthday(birthdayIn("Ann", 2));
        // Ann has taken over row 0 from the placeholder, so the centre is worked out again for the
        // new layout.
        QContextMenuEvent onAnn(QContextMenuEvent::Mouse, rowCentre(view, 0),
                                view->viewport()->mapToGlobal(rowCentre(view, 0)));
        QCoreApplication::sendEvent(view->viewport(), &onAnn);
        QVERIFY(view->activeMenu());
        view->activeMenu()->close();
    }

    // The reason carried by the focus event decides: activating the window leaves the current
    // index invalid, while tabbing in selects the first row. The events are sent by hand so that
    // the reason is exact and does not depend on the window system.
    void focusBandWaitsForTheKeyboard()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 2), birthdayIn("Bob", 3)});
        f.start();
        AnnounceView* view = f.controller->view();
        // The window becoming active marks no row: the rows keep their own colours.
        QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(view, &activated);
        QVERIFY(!view->currentIndex().isValid());
        // With no current row, the first press of Down goes to row 0 and does not skip to row 1.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 0);
        // Tabbed into, the focus is seen at once.
        view->setCurrentIndex(QModelIndex());
        QFocusEvent tabbed(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(view, &tabbed);
        QCOMPARE(view->currentIndex().row(), 0);
    }

    void menuKeysOpenTheFocusedRowsMenu_data()
    {
        // Key and modifiers travel as plain integers and are cast back to the Qt types in the
        // test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void menuKeysOpenTheFocusedRowsMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 2), birthdayIn("Bob", 3)});
        f.start();
        AnnounceView* view = f.controller->view();
        // The first press goes from no row to row 0, the second to row 1. Choosing Bob's row shows
        // that the key follows the focus and not the top of the list.
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(view->activeMenu());
        QCOMPARE(view->activeMenu()->actions().at(2)->data().value<QMEventPtr>()->name(),
                 QStringLiteral("Bob"));
        view->activeMenu()->close();
        // The view may let go of the menu only once the event loop has run, so this waits instead
        // of checking at once. The F10 check below needs the old menu gone.
        QTRY_VERIFY(!view->activeMenu());
        // F10 alone is the menu bar's key elsewhere, not the row menu's.
        QTest::keyClick(view, Qt::Key_F10);
        QVERIFY(!view->activeMenu());
    }

    // The same QMenu pointer is used from start to end, so the tray's menu has to be updated and
    // not replaced when the announcement changes.
    void trayMenuListsTheAnnouncementAndItsCommands()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 0), birthdayIn("Bob", 3)});
        f.start();
        QMenu* menu = f.tray.menu;
        QVERIFY(menu);
        QCOMPARE(texts(menu),
                 (QStringList{"(off) Birthdays", "   Ann – today", "   Bob – in 3 days", "---",
                              "Show Birthdays", "All Birthdays…", "Preferences…", "Quit"}));
        QSignalSpy all(f.controller.get(), &AnnounceWindowController::showAllBirthdaysRequested);
        QSignalSpy prefs(f.controller.get(), &AnnounceWindowController::preferencesRequested);
        QSignalSpy quit(f.controller.get(), &AnnounceWindowController::quitRequested);
        actionNamed(menu, "All Birthdays…")->trigger();
        actionNamed(menu, "Preferences…")->trigger();
        actionNamed(menu, "Quit")->trigger();
        // The sum shows three signals in all, so no trigger was answered twice.
        QCOMPARE(all.size() + prefs.size() + quit.size(), 3);
        f.window().close();
        actionNamed(menu, "Show Birthdays")->trigger();
        QVERIFY(f.window().isVisible());

        // Refreshes change the lines in place; the commands stay connected once.
        f.store.addBirthdays({birthdayIn("Cy & Di", 1), birthdayIn("Eve", 5)});
        // Cy, one day ahead, goes between Ann and Bob although added later: the lines follow the
        // date, not the order of adding. The ampersand is doubled so that the menu shows it
        // instead of taking it for a shortcut mark.
        QCOMPARE(texts(menu),
                 (QStringList{"(off) Birthdays", "   Ann – today", "   Cy && Di – tomorrow",
                              "   Bob – in 3 days", "   Eve – in 5 days", "---", "Show Birthdays",
                              "All Birthdays…", "Preferences…", "Quit"}));
        actionNamed(menu, "Quit")->trigger();
        // The second trigger adds exactly one. Had the refresh connected the command again, the
        // count would have gone up by more.
        QCOMPARE(quit.size(), 2);
        // With everything removed, a disabled line takes the place of the event lines, so the menu
        // keeps its shape.
        f.store.removeBirthdays(f.store.events());
        QCOMPARE(texts(menu),
                 (QStringList{"(off) Birthdays", "(off)    no birthdays pending", "---", "Show Birthdays",
                              "All Birthdays…", "Preferences…", "Quit"}));
        QCOMPARE(all.size() + prefs.size(), 2);
    }

    // An event's line shows it in the list; a menu never grows past its screen: the lines
    // stop at a screenful and a last one shows the announcement, which has them all.
    void trayMenuLinesLeadToTheirEventsAndStopAtAScreenful()
    {
        AnnounceWindowFixture f;
        QMEventList many;
        // The remainder spreads 200 events over days 0 to 8, far more lines than a screen can
        // hold.
        for (int i = 0; i < 200; ++i)
            many.append(birthdayIn(QStringLiteral("P%1").arg(i), i % 9));
        f.store.addBirthdays(many);
        f.start();
        QMenu* menu = f.tray.menu;
        QSignalSpy inList(f.controller.get(), &AnnounceWindowController::showInListRequested);
        // Index 0 is the disabled title, so the first event line is at 1 and must stand for row 0
        // of the model.
        QAction* first = menu->actions().at(1);
        QVERIFY(first->isEnabled());
        first->trigger();
        QCOMPARE(inList.size(), 1);
        QCOMPARE(inList[0][0].value<QMEventPtr>(), f.controller->model()
                                                        ->index(0, 0)
                                                        .data(AnnounceTableModel::EventRole)
                                                        .value<QMEventPtr>());
        QVERIFY(menu->sizeHint().height() <= 600);
        QVERIFY(menu->sizeHint().width() < 400); // one column, not a screen-wide sheet
        const QStringList lines = texts(menu);
        // The separator comes after the title, the event lines and the "more" line, so its index
        // less 2 is the number of events shown. With 22 shown it is at index 24, the "more" line
        // is at 23 and reads 178.
        const qsizetype shown = lines.indexOf(QStringLiteral("---")) - 2;
        QVERIFY2(shown > 5 && shown < 200, qPrintable(lines.join(u'|')));
        QCOMPARE(lines.at(shown + 1), QStringLiteral("   %1 more…").arg(200 - shown));
        f.window().close();
        actionNamed(menu, QStringLiteral("   %1 more…").arg(200 - shown))->trigger();
        QVERIFY(f.window().isVisible());
        // The expected values agree with height divided by line height, less the 8 other lines:
        // 600 / 20 - 8 = 22. For a height of 100 that would be -3, yet one line is still expected,
        // and a height of 0 means no limit.
        QCOMPARE(TrayMenu::linesThatFit(600, 20, 8), 22);
        QCOMPARE(TrayMenu::linesThatFit(100, 20, 8), 1);
        QCOMPARE(TrayMenu::linesThatFit(0, 20, 8), std::numeric_limits<int>::max());
    }

    // Filling the tray menu must not depend on the window being shown, since the tray is then the
    // only way to reach the announcement.
    void trayMenuIsFilledWhenTheWindowStaysHidden()
    {
        AnnounceWindowFixture f;
        f.settings.store().setBool(true, Keys::AnnounceDontShowIfEmpty);
        f.start();
        QVERIFY(!f.window().isVisible());
        QCOMPARE(texts(f.tray.menu).mid(0, 3),
                 (QStringList{"(off) Birthdays", "(off)    no birthdays pending", "---"}));
    }

    // The tray click shows the window by posting the application's reopen notification, which is
    // why the test counts that notification as well as looking at the window.
    void trayClickIsAReopen()
    {
        AnnounceWindowFixture f;
        f.store.addBirthday(birthdayIn("Ann", 2));
        f.start();
        f.window().close();
        QSignalSpy reopen(&testHub(), &NotificationCenter::applicationReopen);
        f.tray.click();
        QCOMPARE(reopen.size(), 1);
        QVERIFY(f.window().isVisible());
        f.tray.click(); // already shown: nothing more
        QVERIFY(f.window().isVisible());
    }

    void badgeFollowsTheDayAcrossMidnight()
    {
        AnnounceWindowFixture f;
        f.store.addBirthdays({birthdayIn("Ann", 0), birthdayIn("Bob", 0), birthdayIn("Cy", 5)});
        f.start();
        QVERIFY(f.controller->isBadgeShown());
        // Icons are compared by cacheKey(), which copies of one QIcon share. This works only as
        // long as AnnounceIcons returns the same icon on each call instead of drawing a new one.
        QCOMPARE(f.tray.icons.last().cacheKey(), AnnounceIcons::bang().cacheKey());
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), AnnounceIcons::bang().cacheKey());
        const qsizetype sets = f.tray.icons.size();
        f.controller->updateView(); // no change, no new icon
        QCOMPARE(f.tray.icons.size(), sets);
        // Ann's and Bob's day has passed and Cy is still four days off, so nobody is left to call
        // for the badge.
        f.advanceDays(1);
        QVERIFY(!f.controller->isBadgeShown());
        QCOMPARE(f.tray.icons.last().cacheKey(), AnnounceIcons::application().cacheKey());
        // A screen change sets the icon again, state unchanged.
        testHub().post(Notifications::ScreenRectChanged, nullptr);
        // Two more than before: one icon set when the badge went away, one for the screen change.
        QCOMPARE(f.tray.icons.size(), sets + 2);
        QVERIFY(!f.controller->isBadgeShown());

        // Termination puts the application icon back, badge or not.
        f.advanceDays(0); // back on the first day
        QVERIFY(f.controller->isBadgeShown());
        f.controller->restoreDockIcon();
        QVERIFY(!f.controller->isBadgeShown());
        QCOMPARE(f.tray.icons.last().cacheKey(), AnnounceIcons::application().cacheKey());
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), AnnounceIcons::application().cacheKey());
    }

    void blinkChangesFiveTimesThenShowsTheDaysState()
    {
        AnnounceWindowFixture f;
        f.store.addBirthday(birthdayIn("Ann", 0));
        f.start();
        QVERIFY(f.controller->isBadgeShown());
        // Switched off while the badge is showing, so the blink starts from "on" but has to end on
        // "off".
        f.settings.store().setBool(false, Keys::DockShowTodays);
        QList<bool> states;
        QList<qint64> times;
        QElapsedTimer clock;
        const auto badge = AnnounceIcons::bang().cacheKey();
        // Emptied just before the blink, so that the list holds nothing but its changes.
        f.tray.icons.clear();
        clock.start();
        f.controller->dockBlink();
        f.controller->dockBlink(); // a second blink while one runs does nothing
        QVERIFY(f.controller->isBlinking());
        qsizetype seen = 0;
        QElapsedTimer limit;
        limit.start();
        // Polls in short steps so that each change is timed close to when it happened. The limit
        // of 3 seconds keeps a blink that never ends from hanging the test.
        while (f.controller->isBlinking() && limit.elapsed() < 3000) {
            QTest::qWait(5);
            for (; seen < f.tray.icons.size(); ++seen) {
                states.append(f.tray.icons[seen].cacheKey() == badge);
                times.append(clock.elapsed());
            }
        }
        // Picks up changes not yet read when the loop ends, so the comparison sees them all.
        for (; seen < f.tray.icons.size(); ++seen)
            states.append(f.tray.icons[seen].cacheKey() == badge);
        // Off, on, off, on, off: five changes; the day then wants no badge (the setting is off).
        QCOMPARE(states, (QList<bool>{false, true, false, true, false}));
        // Five changes have four gaps of 200 ms, 800 ms in total; 50 ms are allowed for timer
        // inaccuracy.
        QVERIFY(times.last() >= 4 * 200 - 50);
        QVERIFY(!f.controller->isBadgeShown());

        // Now the badge is off at the start and wanted at the end, so the same five changes run
        // the other way: on, off, on, off, on.
        f.settings.store().setBool(true, Keys::DockShowTodays);
        f.tray.icons.clear();
        f.controller->dockBlink();
        QTRY_VERIFY_WITH_TIMEOUT(!f.controller->isBlinking(), 3000);
        QCOMPARE(f.tray.icons.size(), 5); // five changes end on the badge the day wants
        QVERIFY(f.controller->isBadgeShown());
    }

    void hoverShowsTheCloseButtonAndEnablesIt()
    {
        AnnounceWindowFixture f;
        f.start();
        auto* window = qobject_cast<AnnounceWindow*>(&f.window());
        QVERIFY(window);
        AutoHighlightView* content = window->content();
        QToolButton* close = window->closeButton();
        // Disabled on purpose, so that the check after the pointer enters proves hovering enables
        // it. It is made checkable because a QAbstractButton ignores setChecked() otherwise, and
        // leaving is expected to check it.
        close->setEnabled(false);
        close->setCheckable(true);
        QVERIFY(close->isHidden());
        LogCapture log;
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(content, &enter);
        QVERIFY(close->isVisible());
        QVERIFY(close->isEnabled());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(content, &leave);
        QVERIFY(close->isHidden());
        QVERIFY(close->isChecked());
        // A second pass shows that the state settles: the button remains checked and enabled
        // instead of toggling each time.
        QCoreApplication::sendEvent(content, &enter);
        QCoreApplication::sendEvent(content, &leave);
        QVERIFY(close->isChecked() && close->isEnabled());
        // The pointer's passes are debug lines: off unless asked for.
        QVERIFY(log.lines().filter(QStringLiteral("enter")).isEmpty());
        QLoggingCategory::setFilterRules(QStringLiteral("quillmere.announce.debug=true"));
        QCoreApplication::sendEvent(content, &enter);
        QCoreApplication::sendEvent(content, &leave);
        // The rules are set again before the comparisons, since a failing one returns at once and
        // would leave the debug lines on for later tests.
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(log.lines().filter(QStringLiteral("enter")).size(), 1);
        QCOMPARE(log.lines().filter(QStringLiteral("exit")).size(), 1);
        // The button closes the window.
        QCoreApplication::sendEvent(content, &enter);
        // Made a plain button again first, so that the click does not also toggle a checked state.
        close->setCheckable(false);
        close->click();
        QVERIFY(!window->isVisible());
    }

    // Painting must work from what the last refresh kept, since a settings read for each row and
    // repaint would add up. The image column and the address book person bring that kind of row
    // into the check too.
    void repaintingReadsNoSettings()
    {
        AnnounceWindowFixture f;
        f.settings.store().setObject(QStringList{"%n", "%N", "<QMSpecialColumn:AddressBookImage>"},
                                     Keys::AnnounceColumns);
        for (int i = 0; i < 40; ++i)
            f.store.addBirthday(birthdayIn(QStringLiteral("Person %1").arg(i), i % 9), true);
        f.store.addBirthday(person(QStringLiteral("Pat"), {}));
        f.start();
        QCOMPARE(f.controller->model()->rowCount(), 41);
        // Taken after start(), whose own reads do not count here.
        const quint64 before = f.settings.store().readCount();
        const QImage first = f.window().grab().toImage();
        const QImage second = f.window().grab().toImage();
        QCOMPARE(f.settings.store().readCount(), before);
        // Equal images show that painting alone changes nothing that is visible.
        QCOMPARE(first, second);
        f.controller->updateView();
        // Also proves that the counter works; without this, the equality above would hold even if
        // reads were never counted.
        QVERIFY(f.settings.store().readCount() > before); // a refresh does read them
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestAnnounceInteractions)
#include "tst_announceinteractions.moc"
