// The main controller's start-up order, reopening, the requests of the windows, the show
// commands, and text import from the File menu.

#include "app/daywatch.h"
#include "appfixture.h"
#include "platform/clock.h"
#include "platform/localization.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Runs the application with windows, dialogs and launcher that record what they are asked, and
// checks which calls, posts and files each command leads to. Most tests make an AppFixture, call
// applicationDidFinishLaunching and clear or start a recorder after that, so that only the command
// under test is in the record. Answers to panels and alerts are queued before a command is
// triggered, because the command takes them while it runs. Two tests do without the fixture's
// usual life: one builds an application by hand over unreadable settings, the other ends the
// fixture early to see what stays behind.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpRunsInItsOrder()
    {
        AppFixture f;
        // The old launch date has to be stored before the start, which overwrites it. The
        // announcer must still have picked up 1 December as the date to compare missed birthdays
        // with, while the setting itself already holds the present.
        f.settings().setDate(QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc()),
                             Keys::LastLaunch);
        const QString file = f.path(QStringLiteral("list.birthdays"));
        f.writeListFile(file, {QStringLiteral("Ada")});
        f.setAlias(file);
        // The recorder listens before the start, unlike in the reopen test, since the posts of the
        // start are what is checked here.
        NotificationRecorder posts;
        posts.start(f.notifications());
        // Given before the start, because the day watch takes its first rectangle then; the same
        // four numbers are expected from it below.
        f.windows->screen = QRectF(10, 20, 800, 600);
        f.main().applicationDidFinishLaunching();
        // Defaults first, then the list, then the announcement.
        QVERIFY(f.settings().registeredDefaults().contains(Keys::AnnounceDays));
        QCOMPARE(f.windows->calls, QStringList({QStringLiteral("installMainMenu"),
                                                QStringLiteral("createAnnouncement")}));
        QCOMPARE(posts.names.first(), Notifications::BirthdayChanged);
        QVERIFY(posts.names.contains(Notifications::BirthdayFileChanged));
        // The announcer exists and moved "LastLaunch" to now.
        QVERIFY(f.main().application().announcerIfMade());
        // An exact match needs a clock that stands still between the start and this line.
        QCOMPARE(f.settings().dateForKey(Keys::LastLaunch), Clock::now());
        QCOMPARE(
            f.main().application().announcer().missedCompareDate(),
            std::optional<QDateTime>(QDateTime(QDate(2026, 12, 1), QTime(8, 0), QTimeZone::utc())));
        // The day watch runs from the day and screen of the start.
        QVERIFY(f.main().dayWatch().isRunning());
        QCOMPARE(f.main().dayWatch().recentScreenRect(), QRectF(10, 20, 800, 600));
        // The start falls on the 18th by the fixture's clock. The next test relies on this too
        // when it moves on to the 19th.
        QCOMPARE(f.main().dayWatch().recentDateComponents().day, 18);
        QCOMPARE(f.windows->menu, &f.main().actions());
    }

    // The announcer hears the day watch of the application's own hub.
    void aNewDayRefreshesTheAnnouncer()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        AnnounceController& announcer = f.main().application().announcer();
        QSignalSpy updated(&announcer, &AnnounceController::updated);
        // One second past midnight UTC is enough: the day goes from 18 to 19, and the time since
        // the start does not matter. The check is then called directly, so the test waits for no
        // timer.
        f.clock.set(QDateTime(QDate(2026, 12, 19), QTime(0, 0, 1), QTimeZone::utc()));
        f.main().dayWatch().checkIfDayOrScreenChanged();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().at(1).toBool(), true);
    }

    void reopenIsPostedAndNothingElseHappens()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        // Started only after the launch, so the list of posts holds the reopening alone.
        NotificationRecorder posts;
        posts.start(f.notifications());
        QVERIFY(!f.main().applicationShouldHandleReopen());
        QCOMPARE(posts.names, QStringList{Notifications::ApplicationReopen});
    }

    void theWindowsRequestsReachTheirCommands()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        // The start has already recorded its menu and announcement calls; without clearing, the
        // comparisons below would begin with those.
        f.windows->calls.clear();
        const QMEventPtr event =
            Birthday::birthdayWithName(QStringLiteral("Ada"), day(1977, 5, 3), true, false);
        // One request makes two calls, and their order counts: the list is shown first, then the
        // birthday is selected in it.
        Q_EMIT f.windows->showInListRequested(event);
        QCOMPARE(f.windows->calls, QStringList({QStringLiteral("showAllBirthdays"),
                                                QStringLiteral("selectBirthdays")}));
        QCOMPARE(f.windows->selected, QMEventList{event});
        f.windows->calls.clear();
        // Four requests give five calls, because a new birthday brings up the list before it is
        // added: showAllBirthdays, showPreferences, showAllBirthdays with addBirthday,
        // showBirthdays.
        Q_EMIT f.windows->showAllBirthdaysRequested();
        Q_EMIT f.windows->preferencesRequested();
        f.main().actions().action(MainCommands::NewBirthday)->trigger();
        f.main().actions().action(MainCommands::ShowBirthdays)->trigger();
        QCOMPARE(f.windows->calls,
                 QStringList({QStringLiteral("showAllBirthdays"), QStringLiteral("showPreferences"),
                              QStringLiteral("showAllBirthdays"), QStringLiteral("addBirthday"),
                              QStringLiteral("showBirthdays")}));
        QCOMPARE(f.windows->updater, &f.main().updaterController());
    }

    void acknowledgmentsOpenWithTheDesktopWhenThere()
    {
        AppFixture f;
        const QString installed = f.path(QStringLiteral("data/quillmere/Acknowledgments.txt"));
        // The candidates follow what is on disk at the time of the call: the path is missing from
        // them now and comes first once the file has been copied there.
        QVERIFY(!MainController::acknowledgmentsCandidates().contains(installed));
        // QFile::copy makes no folders, so the target's folder has to exist first. The source is
        // found through QM_SOURCE_DIR, which must be set for this test.
        QDir().mkpath(QFileInfo(installed).absolutePath());
        QVERIFY(QFile::copy(qEnvironmentVariable("QM_SOURCE_DIR") +
                                QStringLiteral("/resources/Acknowledgments.txt"),
                            installed));
        QCOMPARE(MainController::acknowledgmentsCandidates().value(0), installed);
        f.main().showAcknowledgments();
        QCOMPARE(f.launcher->opened, QList<QUrl>{QUrl::fromLocalFile(installed)});
        // It names the libraries the program is built on, with their licences.
        const QByteArray text = f.contents(installed);
        for (const char* name : {"Qt 6", "ICU", "libplist", "libcanberra", "Lesser General Public"})
            QVERIFY2(text.contains(name), name);
    }

    void anImportSelectsWhatCameIn()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        const QString text = f.path(QStringLiteral("in.txt"));
        QFile t(text);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // Of these lines only the first gives a birthday. The empty line, the one without a date
        // and the last, with its date before the name and no year, add nothing, and the import
        // still counts as successful.
        t.write("Ada Example\t1977-05-03\r\n\r\nnot a line\n?-12-24\tNo Year\n");
        t.close();
        f.dialogs->openPanelAnswers = {{true, text}};
        f.dialogs->alertAnswers = {0};
        f.windows->calls.clear();
        // The alert waits for the user; the progress box, due after 0.4 s, must not come up.
        bool progressShown = false;
        f.dialogs->onAlert = [&progressShown](const Dialogs::Alert&) {
            // qWait runs the event loop, so a progress timer left over from the reading would fire
            // here, 0.3 s before the wait ends. A plain sleep would hold it back and prove
            // nothing.
            QTest::qWait(700);
            for (QWidget* w : QApplication::topLevelWidgets())
                progressShown |= qobject_cast<QProgressDialog*>(w) && w->isVisible();
        };
        f.main().menuImport();
        QVERIFY(!progressShown);
        QCOMPARE(f.dialogs->panelTitles, QStringList{QStringLiteral("Import Birthdays")});
        QCOMPARE(f.listNames(), QStringList({QStringLiteral("Bo"), QStringLiteral("Ada Example")}));
        // Editing is ended before the list comes up, and the selection comes last. Bo was in the
        // list already and is not selected.
        QCOMPARE(f.windows->calls,
                 QStringList({QStringLiteral("endEditing"), QStringLiteral("showAllBirthdays"),
                              QStringLiteral("selectBirthdays")}));
        QCOMPARE(namesOf(f.windows->selected), QStringList{QStringLiteral("Ada Example")});
        QCOMPARE(f.dialogs->alerts.size(), 1);
        QCOMPARE(f.dialogs->alerts.first().title, QStringLiteral("Import successful"));
        // An import changes the list in memory only; saving it is left to the user, so Save has to
        // be enabled.
        QVERIFY(f.store().dirty());
        QVERIFY(f.main().actions().action(MainCommands::Save)->isEnabled());
    }

    // A large file shows its progress while it is read.
    void aLargeImportShowsItsProgress()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        const QString text = f.path(QStringLiteral("large.txt"));
        QFile t(text);
        QVERIFY(t.open(QIODevice::WriteOnly));
        // The years run from 1900 to 2019 and start over: i = 125 gives "Person 125" with
        // 1905-05-03. The names are all different, so the count of 100000 below does not depend on
        // how equal entries are treated.
        for (int i = 0; i < 100000; ++i)
            t.write(QStringLiteral("Person %1\t%2-05-03\n").arg(i).arg(1900 + i % 120).toUtf8());
        t.close();
        // The progress comes and goes inside the import call, where the test cannot look. A filter
        // on the application object sees the events of the other objects, so it catches the moment
        // the box is shown.
        struct ShowWatch : QObject
        {
            bool shown = false;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && qobject_cast<QProgressDialog*>(o))
                    shown = true;
                // False lets the event go on to its receiver; true would swallow it.
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        f.dialogs->alertAnswers = {0};
        // The result stands alone: the progress is gone by the time it is shown.
        QStringList coveringAtAlert;
        // Looks at the moment of the alert, since a check after the import could not tell whether
        // the box had still covered the result.
        f.dialogs->onAlert = [&coveringAtAlert](const Dialogs::Alert&) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    coveringAtAlert.append(w->windowTitle());
        };
        // The path is passed directly, so no open panel comes up and only the alert needs an
        // answer.
        f.main().importFileAtPath(text);
        qApp->removeEventFilter(&watch);
        QVERIFY(watch.shown);
        QCOMPARE(coveringAtAlert, QStringList());
        QCOMPARE(f.store().eventsInStoreLocation(ListFileLocation).size(), 100000);
        QCOMPARE(f.dialogs->alerts.first().title, QStringLiteral("Import successful"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The commands must follow the list by themselves: the text export is off while the list is
    // empty and on as soon as Bo is added. Import does not depend on events.
    void exportIsEnabledWithEvents()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        QVERIFY(!f.main().actions().action(MainCommands::ExportPrefix + "text")->isEnabled());
        QVERIFY(f.main().actions().action(MainCommands::Import)->isEnabled());
        f.addLocal(QStringLiteral("Bo"));
        QVERIFY(f.main().actions().action(MainCommands::ExportPrefix + "text")->isEnabled());
        const QString out = f.path(QStringLiteral("out.txt"));
        f.dialogs->savePanelAnswers = {{true, out}};
        f.main().actions().action(MainCommands::ExportPrefix + "text")->trigger();
        // Name, tab and date, with no line break after the last line.
        QCOMPARE(f.contents(out), QByteArray("Bo\t1980-01-02"));
        // The calendar feed is the other exporter of the File menu.
        QVERIFY(f.main().actions().action(MainCommands::ExportPrefix + "calendar")->isEnabled());
        const QString feed = f.path(QStringLiteral("out.ics"));
        f.dialogs->alertAnswers = {0}; // repeating events
        f.dialogs->savePanelAnswers = {{true, feed}};
        f.main().actions().action(MainCommands::ExportPrefix + "calendar")->trigger();
        QCOMPARE(f.dialogs->panelTitles.last(), QStringLiteral("Export Calendar"));
        QCOMPARE(f.dialogs->savePanelNames.last(), QStringLiteral("Birthdays.ics"));
        QVERIFY(f.contents(feed).startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(f.contents(feed).contains("SUMMARY:Bo\r\n"));
    }

    void theCommandsSpeakTheUsersLanguage()
    {
        // Installed before the fixture is made, because the texts are read from actions that were
        // built with it.
        Localization::install(QLocale(QLocale::German, QLocale::Germany));
        {
            // The inner block ends the German application before English is installed again for
            // the tests that follow.
            AppFixture f;
            const MainActions& a = f.main().actions();
            QCOMPARE(a.action(MainCommands::Open)->text(), QStringLiteral("Öffnen …"));
            QCOMPARE(a.action(MainCommands::Quit)->text(), QStringLiteral("Beenden"));
            QCOMPARE(a.action(MainCommands::Preferences)->text(), QStringLiteral("Einstellungen …"));
        }
        Localization::install(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Settings that cannot be read are the defaults this time, and the user is told why.
    void unreadableSettingsAreReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
        // A folder at the path of the settings file cannot be read as a file, whoever runs the
        // test; taking away permissions would not stop root.
        QVERIFY(QDir().mkpath(path));
        RecordingWindows* windows = nullptr;
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(path);
        parts.addressBookEvents = std::make_shared<FakeAddressBook>();
        parts.launcher = std::make_unique<RecordingLauncher>();
        auto w = std::make_unique<RecordingWindows>();
        // Kept because w is empty once it is moved into the controller, and the recorded calls are
        // read after that.
        windows = w.get();
        // Declared before the application and the controller, so it is destroyed after both and
        // can take their alerts to the end.
        ScriptedDialogs dialogs;
        dialogs.alertAnswers = {0};
        parts.dialogs = dialogs.forwarder();
        Application application(std::move(parts));
        MainController controller(application, std::move(w));
        controller.applicationDidFinishLaunching();
        // The report does not hold up the start: there is no alert when the start returns, and it
        // comes once the event loop runs, which the next line does while it waits.
        QCOMPARE(dialogs.alerts.size(), 0);
        QTRY_COMPARE(dialogs.alerts.size(), 1);
        QCOMPARE(dialogs.alerts.first().title, QStringLiteral("The settings could not be read"));
        QVERIFY(dialogs.alerts.first().message.contains(path));
        QVERIFY(windows->calls.contains(QStringLiteral("createAnnouncement")));
        // The folder is still there, so the start has put no new settings file in its place.
        QVERIFY(QFileInfo(path).isDir());
    }

    // The application lends its parts to the class-level accessors while it lives, and takes
    // them back when it goes.
    void theApplicationLeavesNothingBehind()
    {
        // Checked before the fixture is made, so that what is lent inside the block can only come
        // from this application.
        QVERIFY(!RootPart<QMEvents>::isLent());
        QVERIFY(!RootPart<AnnounceController>::isLent());
        {
            AppFixture f;
            f.main().applicationDidFinishLaunching();
            // The class-level accessors forward to this application's parts.
            QCOMPARE(&QMEvents::sharedEvents(), &f.main().application().events());
            // Addresses are compared, so an equal but separate object would not pass.
            QCOMPARE(&AnnounceController::announcer(), f.main().application().announcerIfMade());
            QCOMPARE(&f.main().application().events().notifications(), &f.notifications());
        }
        QVERIFY(!RootPart<QMEvents>::isLent());
        QVERIFY(!RootPart<AnnounceController>::isLent());
    }
};

// Makes a QApplication, which the progress dialogs need as widgets; a main without a GUI would not
// do here.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
