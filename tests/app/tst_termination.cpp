// Every branch of the question whether the application may end, with scripted answers; and
// what the end leaves behind.

#include "app/daywatch.h"
#include "appfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The values are the positions of the buttons in the alert about a failed save, because a scripted
// answer is a button index. They have to keep the order that aFailedSaveOffersThreeWays checks
// label by label: 0 "Save to new location", 1 "Quit anyway", 2 "Don't Quit".
enum TerminationButton
{
    SaveToNewLocation,
    QuitAnyway,
    DontQuit
};
// Button positions of the other alert, "List of birthdays not saved". The numbers overlap with the
// enum above and mean something else: 2 is Cancel here and DontQuit there, so an answer has to
// come from the enum of the alert it is meant for.
enum UnsavedButton
{
    Save,
    DontSave,
    Cancel
};

// Titles in the order the alerts were shown. Comparing the whole list with the expected one
// therefore checks the number and the order of the questions as well as their wording.
QStringList titles(const ScriptedDialogs& dialogs)
{
    QStringList list;
    for (const auto& a : dialogs.alerts)
        list.append(a.title);
    return list;
}
} // namespace

class TestTermination : public QObject
{
    Q_OBJECT

    // A list file that can be written, opened at start-up, with a change not yet saved.
    void startWithDirtyFile(AppFixture& f, const QString& file)
    {
        // The file and the alias have to exist before the launch, which reads the list through
        // them. Bo is added afterwards, so he is in the store but not yet in the file, and finding
        // him there later proves that a save took place.
        f.writeListFile(file, {QStringLiteral("Ada")});
        f.setAlias(file);
        f.main().applicationDidFinishLaunching();
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Ada")});
        f.addLocal(QStringLiteral("Bo"));
        QVERIFY(f.store().dirty());
    }
    // A current file whose folder is a plain file: no save there can work, not even as root.
    QString unwritablePath(AppFixture& f)
    {
        const QString blocker = f.path(QStringLiteral("blocker"));
        QFile file(blocker);
        // Opening for writing creates the file, and the destructor closes it on return. An empty
        // result means that even this plain file could not be made.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        return blocker + QStringLiteral("/list.birthdays");
    }
    void startWithUnwritableFile(AppFixture& f)
    {
        // The launch comes first, while no file is set, so start-up never meets the bad path. The
        // alias is changed only once Bo is in the store, which leaves the save at quitting as the
        // step that fails.
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        f.setAlias(unwritablePath(f));
    }

private Q_SLOTS:
    void aDirtyListWithAFileIsSavedWithoutAQuestion()
    {
        AppFixture f;
        const QString file = f.path(QStringLiteral("list.birthdays"));
        startWithDirtyFile(f, file);
        const QDateTime quitMoment(QDate(2026, 12, 18), QTime(17, 30), QTimeZone::utc());
        // The clock moves after start-up, so that the moment of quitting can be told from the
        // moment of the launch when "LastLaunch" is read back.
        f.clock.set(quitMoment);
        QSignalSpy approved(&f.main(), &MainController::quitApproved);
        f.main().quit();
        QCOMPARE(approved.count(), 1);
        QCOMPARE(f.dialogs->alerts.size(), 0);
        QVERIFY(!f.store().dirty());
        QVERIFY(!f.main().dayWatch().isRunning());
        QCOMPARE(f.windows->count(QStringLiteral("restoreDockIcon")), 1);
        // "LastLaunch" is the moment of quitting, on disk already.
        SettingsStore reread(f.settingsPath());
        QCOMPARE(reread.dateForKey(Keys::LastLaunch), quitMoment);
        // A separate store opens the saved file, so the names come from the disk and not from the
        // memory of the store under test. The empty address book source keeps people from
        // elsewhere out of the comparison.
        QMEvents check(false, QMEvents::Parts{f.settings(), f.notifications(),
                                              std::make_shared<EmptyAddressBookEventSource>()});
        QVERIFY(check.openFilename(file, false));
        QCOMPARE(namesOf(check.events()),
                 QStringList({QStringLiteral("Ada"), QStringLiteral("Bo")}));
    }

    void aCleanListIsNotWrittenAgain()
    {
        AppFixture f;
        const QString file = f.path(QStringLiteral("list.birthdays"));
        f.writeListFile(file, {QStringLiteral("Ada")});
        f.setAlias(file);
        f.main().applicationDidFinishLaunching();
        // Time and content are both taken after the launch, so only what quitting does is
        // measured. The bytes alone would not show a rewrite with the same content; the
        // modification time is there for that.
        const QDateTime before = QFileInfo(file).lastModified();
        const QByteArray bytes = f.contents(file);
        QVERIFY(f.main().applicationShouldTerminate());
        QCOMPARE(f.contents(file), bytes);
        QCOMPARE(QFileInfo(file).lastModified(), before);
        QCOMPARE(f.dialogs->alerts.size(), 0);
    }

    void aFailedSaveOffersThreeWays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("terminates");
        // "Save to new location" has no row here because it leads on to the save panel, which
        // needs answers of its own. The two tests after this one cover it.
        QTest::newRow("Don't Quit") << int(DontQuit) << false;
        QTest::newRow("Quit anyway") << int(QuitAnyway) << true;
    }
    void aFailedSaveOffersThreeWays()
    {
        QFETCH(int, answer);
        QFETCH(bool, terminates);
        AppFixture f;
        startWithUnwritableFile(f);
        const QString aliasBefore = f.alias();
        f.dialogs->alertAnswers = {answer};
        QSignalSpy approved(&f.main(), &MainController::quitApproved);
        f.main().quit();
        QCOMPARE(approved.count(), terminates ? 1 : 0);
        QCOMPARE(f.dialogs->beeps, 1);
        QCOMPARE(f.dialogs->alerts.size(), 1);
        const auto& alert = f.dialogs->alerts.first();
        QCOMPARE(alert.style, Dialogs::AlertStyle::Critical);
        QCOMPARE(alert.title, QStringLiteral("List of birthdays could not be saved"));
        QCOMPARE(alert.buttons.size(), 3);
        QCOMPARE(alert.buttons.at(0).text, QStringLiteral("Save to new location"));
        QCOMPARE(alert.buttons.at(1).text, QStringLiteral("Quit anyway"));
        QCOMPARE(alert.buttons.at(2).text, QStringLiteral("Don't Quit"));
        // The day watch stops only when the end is agreed. After "Don't Quit" the application has
        // to go on noticing new days as if nobody had asked.
        QCOMPARE(f.main().dayWatch().isRunning(), !terminates);
        QCOMPARE(f.alias(), aliasBefore);
        // The list stays dirty in both rows, even after "Quit anyway": a failed save must not mark
        // the changes as stored.
        QVERIFY(f.store().dirty());
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }

    void cancellingTheNewLocationKeepsTheAliasAndTheApplication()
    {
        AppFixture f;
        startWithUnwritableFile(f);
        const QByteArray aliasBefore = f.settings().dataForKey(Keys::BirthdayListAlias);
        f.dialogs->alertAnswers = {SaveToNewLocation};
        // The pair is whether the panel was accepted, and the chosen path. Here it is cancelled,
        // and that takes back the wish to quit as well, since going on would lose Bo.
        f.dialogs->savePanelAnswers = {{false, {}}};
        QVERIFY(!f.main().applicationShouldTerminate());
        QCOMPARE(f.settings().dataForKey(Keys::BirthdayListAlias), aliasBefore);
        QVERIFY(f.main().dayWatch().isRunning());
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }

    // A new location that fails too is reported and asked for again, until one works.
    void theNewLocationIsAskedForUntilASaveWorks()
    {
        AppFixture f;
        startWithUnwritableFile(f);
        const QString good = f.path(QStringLiteral("elsewhere.birthdays"));
        // The first answer belongs to the alert about the failed save, the 0 to the "File could
        // not be saved" alert that follows the first panel. The run is alert, panel with a bad
        // path, alert, panel with a good path, which gives two alerts and two beeps.
        f.dialogs->alertAnswers = {SaveToNewLocation, 0};
        f.dialogs->savePanelAnswers = {{true, unwritablePath(f)}, {true, good}};
        QVERIFY(f.main().applicationShouldTerminate());
        QCOMPARE(titles(*f.dialogs),
                 QStringList({QStringLiteral("List of birthdays could not be saved"),
                              QStringLiteral("File could not be saved")}));
        QCOMPARE(f.dialogs->alerts.at(1).style, Dialogs::AlertStyle::Critical);
        QCOMPARE(f.dialogs->beeps, 2);
        // The alias moves to the path that worked, and the rejected one leaves no trace in it.
        QCOMPARE(f.alias(), good);
        QVERIFY(QFileInfo(good).isFile());
        QVERIFY(!f.store().dirty());
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }

    // Without a file the local birthdays are nowhere else: the question comes even when
    // nothing changed, also when the bookmark cannot be resolved.
    void localBirthdaysWithoutAFileAreAskedFor_data()
    {
        QTest::addColumn<QByteArray>("alias");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("terminates");
        // The clean rows matter most: with no usable file, the question depends on there being
        // local birthdays and not on the dirty flag.
        QTest::newRow("no file, clean, Cancel") << QByteArray() << false << int(Cancel) << false;
        QTest::newRow("no file, clean, Don't Save")
            << QByteArray() << false << int(DontSave) << true;
        QTest::newRow("no file, dirty, Don't Save")
            << QByteArray() << true << int(DontSave) << true;
        QTest::newRow("unresolvable bookmark, clean, Cancel")
            << QByteArray("not/absolute") << false << int(Cancel) << false;
    }
    void localBirthdaysWithoutAFileAreAskedFor()
    {
        QFETCH(QByteArray, alias);
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(bool, terminates);
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        // Adding a birthday marks the store dirty, so the flag is set after it; the other way
        // round the clean rows would run dirty. The alias too is set only after the launch, so
        // start-up does not try to open it.
        f.store().setDirty(dirty);
        f.settings().setObject(alias, Keys::BirthdayListAlias);
        f.dialogs->alertAnswers = {answer};
        QCOMPARE(f.main().applicationShouldTerminate(), terminates);
        QCOMPARE(titles(*f.dialogs), QStringList{QStringLiteral("List of birthdays not saved")});
        QCOMPARE(f.main().dayWatch().isRunning(), !terminates);
    }

    void savingALocalListAtQuitMakesTheDefaultFolder()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        const QString defaultFile = BirthdayListLocation::defaultPath();
        // The folder must be missing at this point, otherwise the test would not show that saving
        // creates it. The panel is still pointed at that folder before it exists.
        QVERIFY(!QFileInfo::exists(QFileInfo(defaultFile).absolutePath()));
        f.dialogs->alertAnswers = {Save};
        f.dialogs->savePanelAnswers = {{true, defaultFile}};
        QVERIFY(f.main().applicationShouldTerminate());
        QCOMPARE(f.dialogs->savePanelDirectories,
                 QStringList{QFileInfo(defaultFile).absolutePath()});
        QVERIFY(QFileInfo(defaultFile).isFile());
        QCOMPARE(f.alias(), defaultFile);
    }

    void withoutLocalBirthdaysItQuitsAtOnce()
    {
        AppFixture f;
        f.addressBook->people = {{QStringLiteral("Cy"), day(1990, 4, 1), {}}};
        f.main().applicationDidFinishLaunching();
        QCOMPARE(f.store().count(), 1);
        // Cy comes from the address book and is kept there, so quitting loses nothing. The dirty
        // flag is set on purpose, to show that it raises no question without local birthdays.
        f.store().setDirty(true);
        QVERIFY(f.main().applicationShouldTerminate());
        QCOMPARE(f.dialogs->alerts.size(), 0);
        QCOMPARE(f.dialogs->savePanelNames.size(), 0);
    }

    // The tray's Quit goes the same way; once the end is agreed, a later request (a signal
    // after the session's question) is approved without asking again.
    void quitIsAskedOnce()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        QSignalSpy approved(&f.main(), &MainController::quitApproved);
        // One answer is scripted for two requests. The first comes through the tray signal and
        // uses it; the second is approved with the alert count still at 1.
        f.dialogs->alertAnswers = {DontSave};
        Q_EMIT f.windows->quitRequested();
        QCOMPARE(approved.count(), 1);
        f.main().quit();
        QCOMPARE(approved.count(), 2);
        QCOMPARE(f.dialogs->alerts.size(), 1);
    }

    // A list that cannot be saved as the program ends without asking (the file's folder is a
    // plain file here) is kept beside the default list, and offered back at the next start.
    void aListThatCannotBeSavedIsKeptAndOfferedBack_data()
    {
        QTest::addColumn<int>("answer");
        // The number is the button's position in the alert that offers the copy back.
        QTest::newRow("Open") << 0;
        QTest::newRow("Later") << 1;
        QTest::newRow("Delete") << 2;
    }
    void aListThatCannotBeSavedIsKeptAndOfferedBack()
    {
        QFETCH(int, answer);
        AppFixture f;
        startWithUnwritableFile(f);
        // No alert has been scripted yet, and the list of titles further down holds the offer
        // alone, so this call has to end the program without showing one.
        f.main().terminateWithoutAsking();
        QVERIFY(f.main().isTerminated());
        // The copy's path is derived from the default list and not from the current file, whose
        // folder cannot take a file at all.
        const QString copy = QMEvents::lastResortPath(BirthdayListLocation::defaultPath());
        QVERIFY(QFileInfo(copy).isFile());
        {
            // The extra store lives in its own block so that it is gone before the offer, which
            // may open or delete the same file.
            QMEvents check(false, QMEvents::Parts{f.settings(), f.notifications()});
            QVERIFY(check.openFilename(copy, false));
            QCOMPARE(namesOf(check.events()), QStringList{QStringLiteral("Bo")});
        }
        // As at the next start: nothing changed yet.
        f.store().setDirty(false);
        f.dialogs->alertAnswers = {answer};
        f.main().offerLastResortCopy();
        QCOMPARE(titles(*f.dialogs),
                 QStringList{QStringLiteral("Birthdays kept from the last time")});
        QVERIFY(f.dialogs->alerts.first().message.contains(QFileInfo(copy).fileName()));
        // Only Delete removes the copy. Open goes on using it as the current file, which is why
        // the alias then points to it, and Later leaves it for another start.
        QCOMPARE(QFileInfo(copy).isFile(), answer != 2);
        if (answer == 0)
            QCOMPARE(f.alias(), copy);
        // Nothing kept: nothing offered.
        if (answer == 2) {
            f.main().offerLastResortCopy();
            QCOMPARE(f.dialogs->alerts.size(), 1);
        }
    }

    void withoutInteractionWhatCanBeSavedIsSaved()
    {
        AppFixture f;
        const QString file = f.path(QStringLiteral("list.birthdays"));
        startWithDirtyFile(f, file);
        f.main().terminateWithoutAsking();
        QVERIFY(f.main().isTerminated());
        QVERIFY(!f.store().dirty());
        QCOMPARE(f.dialogs->alerts.size(), 0);
        // A question that arrives after the end is answered with yes, so a late request cannot
        // hold up a program that has already finished its work.
        QVERIFY(f.main().applicationShouldTerminate());
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
