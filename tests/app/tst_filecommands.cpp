// New, Open, Save and Save Copy As with scripted panels and answers, by the effects each
// leaves: the current file, "BirthdayListAlias", the dirty flag and the notifications; and
// when the commands are enabled.

#include "appfixture.h"

#include <QTest>

namespace {
// Positions of the buttons in the question about unsaved changes, from 0 to 2, as given to
// alertAnswers.
enum UnsavedButton
{
    Save,
    DontSave,
    Cancel
};
} // namespace

// Most tests launch first, make the list dirty with addLocal, script the answers and then call one
// menu method. Answers must be in place before the call that needs them.
class TestFileCommands : public QObject
{
    Q_OBJECT

    QString startWithFile(AppFixture& f, const QStringList& names = {QStringLiteral("Ada")})
    {
        // The bookmark is set before the launch, which then opens this file. The list starts clean
        // with the file as its current one, and the path is returned for later checks.
        const QString file = f.path(QStringLiteral("list.birthdays"));
        f.writeListFile(file, names);
        f.setAlias(file);
        f.main().applicationDidFinishLaunching();
        return file;
    }
    // Gives a path that cannot be written: "blocker" is a plain file, so nothing can be created
    // beneath "blocker/". This needs no change of permissions.
    QString blockedPath(AppFixture& f)
    {
        QFile blocker(f.path(QStringLiteral("blocker")));
        blocker.open(QIODevice::WriteOnly);
        return blocker.fileName() + QStringLiteral("/x.birthdays");
    }
    // Reads what is on disk, not what the application holds. Its own settings and notification hub
    // keep the reading out of the recorder of the running test.
    static QStringList namesIn(const QString& file)
    {
        // A reader of its own, which no other part hears.
        ScopedSettings settings;
        NotificationCenter hub;
        QMEvents check(false, QMEvents::Parts{settings.store(), hub});
        // A marker instead of an empty list, so a file that cannot be read is not mistaken for a
        // list without birthdays.
        if (!check.openFilename(file, false))
            return {QStringLiteral("<unreadable>")};
        return namesOf(check.events());
    }

private Q_SLOTS:
    // A list with a current file is saved without a question, and only then emptied. Bo in the
    // file shows that order, as an earlier emptying would have lost him.
    void newSavesADirtyListToItsFileAndEmptiesIt()
    {
        AppFixture f;
        f.addressBook->people = {{QStringLiteral("Cy"), day(1990, 4, 1), {}}};
        const QString file = startWithFile(f);
        f.addLocal(QStringLiteral("Bo"));
        // Started after the launch and addLocal, so the exact list of names below holds only what
        // menuNew posts.
        NotificationRecorder posts;
        posts.start(f.notifications());
        f.main().menuNew();
        QCOMPARE(posts.names,
                 QStringList({Notifications::BirthdayChanged, Notifications::BirthdayFileChanged}));
        QCOMPARE(namesIn(file), QStringList({QStringLiteral("Ada"), QStringLiteral("Bo")}));
        QCOMPARE(f.dialogs->alerts.size(), 0);
        QCOMPARE(f.listNames(), QStringList());
        // The address book stays.
        QCOMPARE(namesOf(f.store().events()), QStringList{QStringLiteral("Cy")});
        // The bookmark ends up empty but still stored. The next launch treats that like a missing
        // one and tries the default path.
        QCOMPARE(f.settings().dataForKey(Keys::BirthdayListAlias), QByteArray());
        QVERIFY(f.settings().hasStoredValue(Keys::BirthdayListAlias));
        QVERIFY(!f.store().dirty());
        QCOMPARE(f.windows->calls.last(), QStringLiteral("showAllBirthdays"));
    }

    void newOnADirtyListWithoutFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("panelAccepted");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("Cancel") << int(Cancel) << false << false;
        QTest::newRow("Don't Save") << int(DontSave) << false << true;
        QTest::newRow("Save, panel cancelled") << int(Save) << false << false;
        QTest::newRow("Save") << int(Save) << true << true;
    }
    // Without a current file there is nowhere to save silently, so the question comes. The list is
    // emptied only by Don't Save or by a save that was carried through; cancelling at either step
    // keeps everything.
    void newOnADirtyListWithoutFileAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, panelAccepted);
        QFETCH(bool, emptied);
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        f.dialogs->alertAnswers = {answer};
        const QString chosen = f.path(QStringLiteral("chosen.birthdays"));
        // Only the Save rows get a panel answer, because the other two buttons must not lead to a
        // save panel.
        if (answer == Save)
            f.dialogs->savePanelAnswers = {{panelAccepted, chosen}};
        f.main().menuNew();
        QCOMPARE(f.dialogs->alerts.size(), 1);
        QCOMPARE(f.listNames().isEmpty(), emptied);
        // Dirty is the exact opposite of emptied: Bo is either gone or still unsaved.
        QCOMPARE(f.store().dirty(), !emptied);
        if (answer == Save) {
            QCOMPARE(f.dialogs->savePanelNames, QStringList{QStringLiteral("Quillmere.birthdays")});
            QCOMPARE(f.dialogs->savePanelFilters.value(0),
                     QStringList{QStringLiteral("Birthday lists (*.birthdays)")});
            // Cancelling the panel must not create the file, even though the scripted answer
            // carries a path.
            QCOMPARE(QFileInfo::exists(chosen), panelAccepted);
        }
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }

    // The list here is clean, so the panel comes without a question before it, and the chosen file
    // replaces Ada instead of being added to her.
    void openReplacesTheListWithTheChosenFile()
    {
        AppFixture f;
        startWithFile(f);
        const QString other = f.path(QStringLiteral("other.birthdays"));
        f.writeListFile(other, {QStringLiteral("Dee"), QStringLiteral("Eve")});
        f.dialogs->openPanelAnswers = {{true, other}};
        NotificationRecorder posts;
        posts.start(f.notifications());
        f.main().menuOpen();
        QCOMPARE(f.listNames(), QStringList({QStringLiteral("Dee"), QStringLiteral("Eve")}));
        QCOMPARE(f.alias(), other);
        QVERIFY(!f.store().dirty());
        QCOMPARE(posts.count(Notifications::BirthdayFileChanged), 1);
        QCOMPARE(f.windows->calls.last(), QStringLiteral("showAllBirthdays"));
        // Only list files are offered.
        QCOMPARE(f.dialogs->openPanels, 1);
        QCOMPARE(f.dialogs->panelTitles, QStringList{QStringLiteral("Open Birthday List")});
    }

    // The list could not be saved silently, the user chose Don't Save, then cancelled the
    // panel: the list is as dirty as before.
    void openCancelledKeepsTheDirtyFlag()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        // Don't Save only allows the command to go on. Clearing the dirty flag at this point would
        // lose Bo without warning at the next New or quit, had the panel been cancelled.
        f.dialogs->alertAnswers = {DontSave};
        f.dialogs->openPanelAnswers = {{false, {}}};
        NotificationRecorder posts;
        posts.start(f.notifications());
        f.main().menuOpen();
        QVERIFY(f.store().dirty());
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Bo")});
        QVERIFY(posts.names.isEmpty());
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }

    // The bookmark moves to the chosen file before the reading fails, so the list in memory and
    // the current file no longer belong together: Ada is shown while the bookmark names the junk
    // file.
    void openOfAFileThatCannotBeReadKeepsTheListButMakesItCurrent()
    {
        AppFixture f;
        startWithFile(f);
        const QString junk = f.path(QStringLiteral("junk.birthdays"));
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("no list");
        // Closed explicitly so that the text is on disk when menuOpen reads it.
        j.close();
        f.dialogs->openPanelAnswers = {{true, junk}};
        LogCapture log;
        f.main().menuOpen();
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Ada")});
        QCOMPARE(f.alias(), junk);
        QVERIFY(log.contains(QStringLiteral(
            "MainController::openDefaultListFile: Could not open file. Last error:")));
    }

    // Cancelling is a choice and not a failure, so no alert follows and the list stays dirty. That
    // lets the second Save ask again and succeed.
    void saveWithoutFileAsksForOneAndCancellingShowsNothing()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        f.dialogs->savePanelAnswers = {{false, {}}};
        f.main().menuSave();
        QCOMPARE(f.dialogs->savePanelNames, QStringList{QStringLiteral("Quillmere.birthdays")});
        QCOMPARE(f.dialogs->panelTitles, QStringList{QStringLiteral("Save Birthday List")});
        QCOMPARE(f.dialogs->alerts.size(), 0);
        QVERIFY(f.store().dirty());

        const QString chosen = f.path(QStringLiteral("chosen.birthdays"));
        // Once a path is accepted it becomes the current file, and the dirty flag is cleared.
        f.dialogs->savePanelAnswers = {{true, chosen}};
        f.main().menuSave();
        QCOMPARE(f.alias(), chosen);
        QVERIFY(!f.store().dirty());
        QCOMPARE(namesIn(chosen), QStringList{QStringLiteral("Bo")});
    }

    void aFailedSaveIsReported_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("Save") << false;
        QTest::newRow("Save Copy As") << true;
    }
    // Both commands must report a failure in the same way, though they get their path from
    // different places: the copy from the panel, Save from the bookmark.
    void aFailedSaveIsReported()
    {
        QFETCH(bool, copy);
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        f.addLocal(QStringLiteral("Bo"));
        const QString blocked = blockedPath(f);
        if (copy) {
            f.dialogs->savePanelAnswers = {{true, blocked}};
            f.main().menuSaveCopyAs();
        } else {
            // Set after the launch, so the start is still one without a file and only Save meets
            // the blocked path. It also shows that Save takes the bookmark as it stands at that
            // moment.
            f.setAlias(blocked);
            f.main().menuSave();
        }
        QCOMPARE(f.dialogs->beeps, 1);
        QCOMPARE(f.dialogs->alerts.size(), 1);
        QCOMPARE(f.dialogs->alerts.first().style, Dialogs::AlertStyle::Critical);
        QCOMPARE(f.dialogs->alerts.first().title, QStringLiteral("File could not be saved"));
        QCOMPARE(f.dialogs->alerts.first().message,
                 QStringLiteral("An unknown error occured. The birthday list could not be saved."));
        // A failed save must not clear the flag, or the birthday would count as saved with no file
        // holding it.
        QVERIFY(f.store().dirty());
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Bo")});
    }

    // Ada and Bo go to the copy, while the current file still has Ada alone. The list therefore
    // stays dirty, since its own file lacks the change.
    void saveCopyAsLeavesTheCurrentFileAlone()
    {
        AppFixture f;
        const QString file = startWithFile(f);
        f.addLocal(QStringLiteral("Bo"));
        const QString copy = f.path(QStringLiteral("copy.birthdays"));
        f.dialogs->savePanelAnswers = {{true, copy}};
        f.main().menuSaveCopyAs();
        QCOMPARE(f.dialogs->savePanelNames, QStringList{QStringLiteral("Quillmere.birthdays")});
        QCOMPARE(f.dialogs->panelTitles,
                 QStringList{QStringLiteral("Save a Copy of the Birthday List")});
        QCOMPARE(namesIn(copy), QStringList({QStringLiteral("Ada"), QStringLiteral("Bo")}));
        QCOMPARE(f.alias(), file);
        QVERIFY(f.store().dirty());
        QCOMPARE(namesIn(file), QStringList{QStringLiteral("Ada")});
        // The next Save goes to the current file again.
        f.main().menuSave();
        QCOMPARE(namesIn(file), QStringList({QStringLiteral("Ada"), QStringLiteral("Bo")}));
        QCOMPARE(f.dialogs->alerts.size(), 0);
    }

    void commandsAreEnabledAsTheStoreAllows()
    {
        AppFixture f;
        f.main().applicationDidFinishLaunching();
        const MainActions& a = f.main().actions();
        // Gives Save first and Save Copy As second, read afresh at each call. {false, true} thus
        // means nothing unsaved, but something to copy.
        auto enabled = [&] {
            return QList<bool>{a.action(MainCommands::Save)->isEnabled(),
                               a.action(MainCommands::SaveCopyAs)->isEnabled()};
        };
        QCOMPARE(enabled(), QList<bool>({false, false}));
        // These do not depend on the contents of the store, so they are checked while it is empty.
        // The message names the command that fails.
        for (const QString& always :
             {MainCommands::NewList, MainCommands::Open, MainCommands::NewBirthday,
              MainCommands::ShowBirthdays, MainCommands::ShowAllBirthdays,
              MainCommands::Preferences, MainCommands::Acknowledgments, MainCommands::Quit})
            QVERIFY2(a.action(always)->isEnabled(), qPrintable(always));

        f.addLocal(QStringLiteral("Bo"));
        QCOMPARE(enabled(), QList<bool>({true, true}));
        f.dialogs->savePanelAnswers = {{true, f.path(QStringLiteral("a.birthdays"))}};
        f.main().menuSave();
        // Saving clears the dirty flag and disables Save, but Bo is still there to copy. New then
        // removes him and disables both.
        QCOMPARE(enabled(), QList<bool>({false, true}));
        f.main().menuNew();
        QCOMPARE(enabled(), QList<bool>({false, false}));

        // Address-book events count as events: a copy can be saved, but nothing is unsaved.
        f.addressBook->people = {{QStringLiteral("Cy"), day(1990, 4, 1), {}}};
        f.store().reloadAddressBookEvents();
        QCOMPARE(f.store().count(), 1);
        QCOMPARE(a.action(MainCommands::SaveCopyAs)->isEnabled(), true);
    }

    // The launch is not needed: the actions have their shortcuts as soon as the controller can be
    // asked for them.
    void theCommandsCarryTheirShortcuts()
    {
        AppFixture f;
        const MainActions& a = f.main().actions();
        QCOMPARE(a.action(MainCommands::Open)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QCOMPARE(a.action(MainCommands::Save)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(a.action(MainCommands::SaveCopyAs)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QCOMPARE(a.action(MainCommands::Quit)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        QCOMPARE(a.action(MainCommands::NewBirthday)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(a.action(MainCommands::Preferences)->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
