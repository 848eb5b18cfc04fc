// The real windows behind the main controller, offscreen: the main menu on the all-birthdays
// window, the application's shortcuts on the other windows, and the announcement's requests.

#include "../store/storetestsupport.h"
#include "announcewindow/announcewindowcontroller.h"
#include "app/desktopwindows.h"
#include "desktop/desktoplauncher.h"
#include "app/maincontroller.h"
#include "listwindow/allbirthdayscontroller.h"
#include "platform/settingsstore.h"
#include "scripteddialogs.h"
#include "testenvironment.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Flattens a menu into its texts with "-" for a separator, so one comparison covers entries, order
// and grouping.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// The top-level windows (menus aside) that the action was put on.
QList<QWidget*> windowsCarrying(QAction* action)
{
    QList<QWidget*> windows;
    // A QMenu is a window of its own in Qt, so isWindow alone would count each menu that holds the
    // action.
    for (QObject* o : action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            windows.append(w);
    return windows;
}
} // namespace

// Each test builds its own Desktop, which assembles the application and launches it, and then
// looks at the widgets that result.
class TestDesktopWindows : public QObject
{
    Q_OBJECT

    struct Desktop
    {
        // Only the outer edges are replaced: launcher, settings file, address book and dialogs.
        // The constructor ends with the launch, so a test starts with the first windows already
        // made.
        Desktop() : clock(QDate(2026, 12, 18))
        {
            Application::Parts parts;
            // The real windows, and a desktop that starts nothing.
            parts.launcher = std::make_unique<NoDesktopLauncher>();
            // The settings live in the temporary folder, so the user's own are neither read nor
            // changed. The folder is declared before everything that uses it and is removed last.
            parts.settings =
                std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("q.conf")));
            parts.addressBookEvents = std::make_shared<FakeAddressBook>();
            dialogs = std::make_unique<ScriptedDialogs>();
            // The application gets a forwarder, while the scripted dialogs themselves stay with
            // this struct and have to outlive it.
            parts.dialogs = dialogs->forwarder();
            application = std::make_unique<Application>(std::move(parts));
            auto w = std::make_unique<DesktopWindows>(*application);
            // The plain pointer is taken before the move, after which w is empty. The controller
            // owns the windows, so the pointer is good only as long as the controller.
            windows = w.get();
            controller = std::make_unique<MainController>(*application, std::move(w));
            controller->applicationDidFinishLaunching();
        }
        // Left to themselves the members would go in reverse order, dialogs first. The resets end
        // the controller, then the application it was built on, and the dialogs last.
        ~Desktop()
        {
            controller.reset();
            application.reset();
            dialogs.reset();
        }
        QTemporaryDir dir;
        ScopedClock clock;
        DesktopWindows* windows = nullptr;
        std::unique_ptr<Application> application;
        std::unique_ptr<MainController> controller;
        std::unique_ptr<ScriptedDialogs> dialogs;
    };

private Q_SLOTS:
    void theMainMenuIsOnTheListWindow()
    {
        Desktop d;
        // A first run without any birthday shows the list window.
        AllBirthdaysController* list =
            d.windows->listWindowIfMade();
        // A pointer is asked for rather than the shared controller, so the test can tell that the
        // launch itself made the window.
        QVERIFY(list);
        QVERIFY(list->window()->isVisible());
        QList<QMenu*> menus;
        QStringList titles;
        for (QAction* top : list->window()->menuBar()->actions()) {
            // Ends the test here if an entry of the menu bar has no menu, before the null pointer
            // is used.
            QVERIFY(top->menu());
            menus.append(top->menu());
            titles.append(top->menu()->title());
        }
        QCOMPARE(titles, QStringList({QStringLiteral("&File"), QStringLiteral("&Edit"),
                                      QStringLiteral("&View"), QStringLiteral("&Window"),
                                      QStringLiteral("&Help")}));
        QCOMPARE(menuTexts(menus.at(0)),
                 QStringList(
                     {QStringLiteral("New"), QStringLiteral("Open…"), QStringLiteral("-"),
                      QStringLiteral("Save"), QStringLiteral("Save Copy As…"), QStringLiteral("-"),
                      QStringLiteral("Import…"), QStringLiteral("Export…"),
                      QStringLiteral("Export Calendar…"), QStringLiteral("-"),
                      QStringLiteral("Print…"), QStringLiteral("-"), QStringLiteral("Close Window"),
                      QStringLiteral("Quit")}));
        QCOMPARE(menus.at(1)->actions().size(), 5);
        // Compared as pointers: the Edit menu must hold the list window's own actions, not others
        // with the same text.
        QCOMPARE(menus.at(1)->actions().at(3), list->newBirthdayAction());
        QCOMPARE(menus.at(1)->actions().at(4), list->clearAction());
        QVERIFY(list->clearAction()->shortcuts().contains(QKeySequence(Qt::Key_Backspace)));
        // View ▸ Sort By: the columns, then the direction.
        QCOMPARE(menus.at(2)->actions().size(), 1);
        QMenu* sortBy = menus.at(2)->actions().first()->menu();
        QVERIFY(sortBy);
        QCOMPARE(menuTexts(sortBy),
                 QStringList({QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("When"),
                              QStringLiteral("Age"), QStringLiteral("Active"),
                              QStringLiteral("Locked"), QStringLiteral("Source"), QStringLiteral("-"),
                              QStringLiteral("Ascending"), QStringLiteral("Descending")}));
        QCOMPARE(menuTexts(menus.at(3)),
                 QStringList({QStringLiteral("Birthdays"), QStringLiteral("All Birthdays"),
                              QStringLiteral("-"), QStringLiteral("Preferences…")}));
        QCOMPARE(menuTexts(menus.at(4)), QStringList{QStringLiteral("Acknowledgments")});
        // The titles carry an "&" for the mnemonic, so each menu also needs a name of its own for
        // assistive tools.
        for (QMenu* m : menus)
            QVERIFY(!m->accessibleName().isEmpty());
    }

    // Shortcuts work only in windows that carry the action. Windows without a menu bar therefore
    // need the actions added to them directly.
    void theOtherWindowsCarryTheShortcuts()
    {
        Desktop d;
        const MainActions& a = d.controller->actions();
        // Has to come before the count: the preferences window is one of the two carriers
        // expected.
        d.controller->showPreferences();
        const QList<QWidget*> carriers = windowsCarrying(a.action(MainCommands::Preferences));
        // The announcement and the preferences; the list window has the menu.
        QCOMPARE(carriers.size(), 2);
        for (QWidget* w : carriers) {
            QVERIFY(w->actions().contains(a.action(MainCommands::Quit)));
            QVERIFY(w->actions().contains(a.action(MainCommands::NewBirthday)));
        }
        // QWidget::actions() lists only what was added to the widget itself, so entries of the
        // window's menu bar do not count here.
        QVERIFY(
            !AllBirthdaysController::sharedAllBirthdaysController().window()->actions().contains(
                a.action(MainCommands::NewBirthday)));
    }

    void theAnnouncementsRequestsAreFollowed()
    {
        Desktop d;
        AllBirthdaysController& list = AllBirthdaysController::sharedAllBirthdaysController();
        // The first launch has already shown this window, so it is hidden to make the next
        // visibility check mean something.
        list.window()->hide();
        d.controller->showAllBirthdays();
        QVERIFY(list.window()->isVisible());
        QVERIFY(d.controller->windows().announceScreenRect().isValid());
        QSignalSpy approved(d.controller.get(), &MainController::quitApproved);
        // Emitted in place of a click in the announcement. The approval is waited for, since it
        // need not come within the emit.
        Q_EMIT d.windows->quitRequested();
        QTRY_COMPARE(approved.count(), 1);
    }
};

QTEST_MAIN(TestDesktopWindows)
#include "tst_desktopwindows.moc"
