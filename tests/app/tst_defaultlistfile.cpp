// Which list file is current and how it is opened: the first run, the default path, a
// bookmark to a file that is gone, a file from the desktop, and the conversion of a file of
// the older form with its backup copy.

#include "appfixture.h"
#include "typedstreamwriter.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {
// Builds the whole file in memory, so a test can write it and later compare the file on disk with
// the same bytes. Each field pairs a key with a callback that writes its value, and the single
// record is named Old.
QByteArray olderFormFile()
{
    using W = TypedStreamWriter;
    // UTC rather than local time, so the stored instant is the same in whatever time zone the
    // tests run.
    const QDateTime may3(QDate(1975, 5, 3), QTime(0, 0), QTimeZone::utc());
    return W::birthdayFile({
        {{"name", [](W& w) { w.string(QStringLiteral("Old")); }},
         {"active", [](W& w) { w.number(1, 'c'); }},
         {"date", [=](W& w) { w.date(may3); }},
         {"noYear", [](W& w) { w.number(0, 'c'); }}},
    });
}

// Creates the parent folder first, since opening a file for writing does not create it. When the
// open fails, QVERIFY records the failure and returns from this helper, and the calling test
// carries on.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Closed when the helper returns, so the bytes are on disk before the application is started.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The values are positions in the notice's row of buttons and are used as scripted answers: 0 is
// the backup button, 1 goes on without it. The conversion test checks the texts at these two
// positions, so a new order there needs a new order here.
enum NoticeButton
{
    MakeBackup,
    ContinueWithoutBackup
};
// Positions in the second alert, the one that follows a failed copy. They start at 0 again, so an
// answer has meaning only through its place in alertAnswers.
enum FailureButton
{
    QuitAndShow,
    ContinueAnyway
};
} // namespace

// Each test lays out files and the stored bookmark first, then calls
// applicationDidFinishLaunching, which chooses and opens the list. Whatever is set up after that
// call is not seen by the launch.
class TestDefaultListFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFirstRunWithoutAnyFile_data()
    {
        QTest::addColumn<bool>("addressBookBirthdays");
        QTest::newRow("nothing at all") << false;
        QTest::newRow("address-book birthdays") << true;
    }
    // With no file at all the launch still announces a file change once. The list window is shown
    // only when there is nothing to announce: one address-book birthday is enough to keep it
    // closed.
    void aFirstRunWithoutAnyFile()
    {
        QFETCH(bool, addressBookBirthdays);
        AppFixture f;
        if (addressBookBirthdays)
            f.addressBook->people = {{QStringLiteral("Cy"), day(1990, 4, 1), {}}};
        NotificationRecorder posts;
        // Recording has to begin before the launch, because the notification that is counted is
        // posted during it.
        posts.start(f.notifications());
        LogCapture log;
        f.main().applicationDidFinishLaunching();
        QCOMPARE(posts.count(Notifications::BirthdayFileChanged), 1);
        QCOMPARE(f.windows->count(QStringLiteral("showAllBirthdays")),
                 addressBookBirthdays ? 0 : 1);
        QCOMPARE(log.lines(), QStringList());
        // Nothing was written: no folder, no bookmark.
        QVERIFY(!QFileInfo::exists(QFileInfo(BirthdayListLocation::defaultPath()).absolutePath()));
        // The bookmark key must be absent altogether, which is more than being empty: New leaves
        // an empty value that counts as stored.
        QVERIFY(!f.settings().hasStoredValue(Keys::BirthdayListAlias));
    }

    // Absent, or emptied by New before the last quit: the default path is tried.
    void aFileAtTheDefaultPathBecomesCurrent_data()
    {
        QTest::addColumn<bool>("emptyAlias");
        QTest::newRow("no bookmark") << false;
        QTest::newRow("empty bookmark") << true;
    }
    // Both rows must end alike: the file is opened, and its path replaces the missing or empty
    // bookmark.
    void aFileAtTheDefaultPathBecomesCurrent()
    {
        QFETCH(bool, emptyAlias);
        AppFixture f;
        const QString path = BirthdayListLocation::defaultPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        f.writeListFile(path, {QStringLiteral("Ada")});
        // Stores an empty value under the key, so this row differs from the other one, where the
        // key was never written.
        if (emptyAlias)
            f.setAlias({});
        NotificationRecorder posts;
        posts.start(f.notifications());
        f.main().applicationDidFinishLaunching();
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Ada")});
        // The default path is recorded as the bookmark, so from now on the file is the current one
        // like any other.
        QCOMPARE(f.alias(), path);
        QCOMPARE(posts.count(Notifications::BirthdayFileChanged), 1);
        QCOMPARE(f.windows->count(QStringLiteral("showAllBirthdays")), 0);
        // The announcement is made after the list is there.
        QVERIFY(f.windows->calls.indexOf(QStringLiteral("createAnnouncement")) >= 0);
    }

    // A missing file is not the same as a bookmark that cannot be resolved: this one still names a
    // full path. The launch therefore opens nothing, posts nothing and keeps the bookmark.
    void aBookmarkWhoseFileIsGoneDoesNothing()
    {
        AppFixture f;
        const QString gone = f.path(QStringLiteral("gone.birthdays"));
        f.setAlias(gone);
        // Even with a file at the default path: the bookmark resolves, so that is not tried.
        const QString path = BirthdayListLocation::defaultPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A readable list that would appear as Ada if the launch fell back to the default path.
        f.writeListFile(path, {QStringLiteral("Ada")});
        NotificationRecorder posts;
        posts.start(f.notifications());
        f.main().applicationDidFinishLaunching();
        QCOMPARE(posts.count(Notifications::BirthdayFileChanged), 0);
        QCOMPARE(f.listNames(), QStringList());
        QCOMPARE(f.alias(), gone);
    }

    // Here the fallback does happen, unlike for a bookmark to a file that is gone: the failure is
    // logged, Ada is loaded and the bad bookmark is replaced.
    void anUnresolvableBookmarkIsLoggedAndTheDefaultPathTried()
    {
        AppFixture f;
        // A relative path is what makes the bookmark fail to resolve. It is written as raw bytes
        // under the key, without going through setAlias.
        f.settings().setObject(QByteArray("relative/path"), Keys::BirthdayListAlias);
        const QString path = BirthdayListLocation::defaultPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        f.writeListFile(path, {QStringLiteral("Ada")});
        LogCapture log;
        f.main().applicationDidFinishLaunching();
        // The text ends at the colon, so the check does not depend on how the data itself is
        // printed.
        QVERIFY(log.contains(
            QStringLiteral("MainController::birthdayFilePathFromBookmarkDataInDefaults: Could not "
                           "resolve bookmark data:")));
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Ada")});
        QCOMPARE(f.alias(), path);
    }

    // The user is asked although the list has a current file, whereas menuNew saves such a list to
    // its file without a question. The same file is offered twice to see both outcomes from one
    // starting state.
    void aFileFromTheDesktopOnADirtyListAsksFirst()
    {
        AppFixture f;
        const QString current = f.path(QStringLiteral("current.birthdays"));
        f.writeListFile(current, {QStringLiteral("Ada")});
        f.setAlias(current);
        f.main().applicationDidFinishLaunching();
        // Makes the list dirty; without an unsaved birthday there would be no question to answer.
        f.addLocal(QStringLiteral("Bo"));
        const QString other = f.path(QStringLiteral("other.birthdays"));
        f.writeListFile(other, {QStringLiteral("Dee")});

        // Button 2 refuses the open: the call returns false, and the list, the bookmark and the
        // dirty flag stay as they were, which the second attempt relies on.
        f.dialogs->alertAnswers = {2 /* Cancel */};
        QVERIFY(!f.main().applicationOpenFile(other));
        QCOMPARE(f.listNames(), QStringList({QStringLiteral("Ada"), QStringLiteral("Bo")}));
        QCOMPARE(f.alias(), current);
        QVERIFY(f.store().dirty());

        // Button 1 drops Bo and lets the open go ahead, so the call returns true and the bookmark
        // moves to the other file.
        f.dialogs->alertAnswers = {1 /* Don't Save */};
        QVERIFY(f.main().applicationOpenFile(other));
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Dee")});
        QCOMPARE(f.alias(), other);
        QCOMPARE(f.windows->calls.last(), QStringLiteral("showAllBirthdays"));
    }

    // No bookmark can be made for a file that is not there: the previous file stays current
    // and is opened again.
    void aFileThatCannotBeBookmarkedReopensThePreviousOne()
    {
        AppFixture f;
        const QString current = f.path(QStringLiteral("current.birthdays"));
        f.writeListFile(current, {QStringLiteral("Ada")});
        f.setAlias(current);
        f.main().applicationDidFinishLaunching();
        // The file changes on disk behind the running application. Changed can only reach the list
        // if the file is read again, which tells a reopening from a list merely left alone.
        f.writeListFile(current, {QStringLiteral("Ada"), QStringLiteral("Changed")});
        LogCapture log;
        // The call returns true even though the requested file does not exist, so its result does
        // not tell which file was opened.
        QVERIFY(f.main().applicationOpenFile(f.path(QStringLiteral("missing.birthdays"))));
        QVERIFY(log.contains(QStringLiteral(
            "MainController::storeBookmarkDataInDefaultsForBirthdayFileAtPath: Could not create "
            "bookmark data for path")));
        QCOMPARE(f.alias(), current);
        QCOMPARE(f.listNames(), QStringList({QStringLiteral("Ada"), QStringLiteral("Changed")}));
    }

    // The list is loaded during the launch, but the notice comes later from the event loop, and
    // the file is rewritten only once it is answered. The checks follow that order.
    void anOlderFormFileIsConvertedAfterTheNotice()
    {
        AppFixture f;
        const QString file = f.path(QStringLiteral("old.birthdays"));
        write(file, olderFormFile());
        f.setAlias(file);
        // Scripted before the launch, because the alert is answered as soon as it appears.
        f.dialogs->alertAnswers = {ContinueWithoutBackup};
        f.main().applicationDidFinishLaunching();
        QCOMPARE(f.listNames(), QStringList{QStringLiteral("Old")});
        // The notice waits for the event loop: the announcement has been made before it.
        QCOMPARE(f.dialogs->alerts.size(), 0);
        QVERIFY(f.windows->calls.contains(QStringLiteral("createAnnouncement")));
        // Runs the event loop until the notice has come up; a plain comparison here would still
        // find no alert.
        QTRY_COMPARE(f.dialogs->alerts.size(), 1);
        const auto& notice = f.dialogs->alerts.first();
        QCOMPARE(notice.style, Dialogs::AlertStyle::Informational);
        QCOMPARE(notice.title, QStringLiteral("Birthday List File Needs Update"));
        QVERIFY(notice.message.contains(
            QStringLiteral("automatically updated to the new format now.\n\nPlease do not run")));
        QCOMPARE(notice.buttons.at(0).text, QStringLiteral("Make Backup Copy and Continue"));
        QCOMPARE(notice.buttons.at(1).text, QStringLiteral("Continue Without Backup"));
        // A second reader opens the file from disk, so the result does not rest on the list the
        // application holds in memory.
        QMEvents check(false, QMEvents::Parts{f.settings(), f.notifications()});
        QVERIFY(check.openFilename(file, false));
        QCOMPARE(namesOf(check.events()), QStringList{QStringLiteral("Old")});
        // Going on without a backup must leave no file with "backup" in its name in the folder.
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*backup*")}), QStringList());
    }

    void theBackupCopyIsMadeBesideTheFileAndShown_data()
    {
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<bool>("fileManager");
        QTest::newRow("first copy of the day") << false << true;
        QTest::newRow("name taken") << true << true;
        QTest::newRow("no file manager") << false << false;
    }
    // The copy must hold the old bytes exactly, while the original is rewritten in the new form.
    // The rows vary whether the copy's name is free and whether a file manager can show it.
    void theBackupCopyIsMadeBesideTheFileAndShown()
    {
        QFETCH(bool, nameTaken);
        QFETCH(bool, fileManager);
        AppFixture f;
        f.launcher->fileManagerRuns = fileManager;
        const QString file = f.path(QStringLiteral("Quillmere.birthdays"));
        const QByteArray old = olderFormFile();
        write(file, old);
        // The name keeps the whole file name with its extension, then adds the day and the
        // extension again. When that is taken, " 2" goes before the last extension, giving
        // "Quillmere.birthdays backup 2026-12-18 2.birthdays".
        const QString first =
            f.path(QStringLiteral("Quillmere.birthdays backup 2026-12-18.birthdays"));
        // Contents unlike any list, so overwriting the existing file would show up in the
        // comparison below.
        if (nameTaken)
            write(first, "someone else's");
        const QString expected =
            nameTaken ? f.path(QStringLiteral("Quillmere.birthdays backup 2026-12-18 2.birthdays"))
                      : first;
        f.setAlias(file);
        f.dialogs->alertAnswers = {MakeBackup};
        f.main().applicationDidFinishLaunching();
        // The checks after this do not wait: copying, showing and converting are expected to be
        // done by the time the event loop returns.
        QTRY_COMPARE(f.dialogs->alerts.size(), 1);
        QCOMPARE(f.contents(expected), old);
        if (nameTaken)
            QCOMPARE(f.contents(first), QByteArray("someone else's"));
        // One request with one file, recorded in every row, even where no file manager runs.
        QCOMPARE(f.launcher->shown, QList<QList<QUrl>>{{QUrl::fromLocalFile(expected)}});
        // The fallback: when the copy cannot be shown in a file manager, its folder is opened
        // instead. With a file manager nothing is opened.
        QCOMPARE(f.launcher->opened,
                 fileManager ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(f.dir.path())});
        QVERIFY(f.contents(file) != old);
        QMEvents check(false, QMEvents::Parts{f.settings(), f.notifications()});
        QVERIFY(check.openFilename(file, false));
    }

    void aFailedBackupOffersToQuit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Quit and Show") << int(QuitAndShow);
        QTest::newRow("Continue Without Backup") << int(ContinueAnyway);
    }
    // Either answer leaves the user without a copy, so what matters is the original: quitting
    // keeps its old bytes, continuing rewrites it.
    void aFailedBackupOffersToQuit()
    {
        QFETCH(int, answer);
        AppFixture f;
        // Replaces the copying step with one that always fails, so no full disk is needed. The
        // reason is handed back through the pointer and must turn up in the log.
        f.main().setFileCopier([](const QString&, const QString&, QString* error) {
            *error = QStringLiteral("disk full");
            return false;
        });
        const QString file = f.path(QStringLiteral("Quillmere.birthdays"));
        const QByteArray old = olderFormFile();
        write(file, old);
        f.setAlias(file);
        // Used in order: the first answers the notice, the second the failure alert that follows
        // from it.
        f.dialogs->alertAnswers = {MakeBackup, answer};
        // Must exist before the launch, since a spy counts only signals emitted after it was made.
        QSignalSpy approved(&f.main(), &MainController::quitApproved);
        LogCapture log;
        f.main().applicationDidFinishLaunching();
        QTRY_COMPARE(f.dialogs->alerts.size(), 2);
        QVERIFY(log.contains(QStringLiteral(
            "MainController::notifyUserOfFileFormatUpdateForFile: Error duplicating birthday list "
            "file: disk full")));
        const auto& failure = f.dialogs->alerts.at(1);
        QCOMPARE(failure.style, Dialogs::AlertStyle::Critical);
        QCOMPARE(failure.title, QStringLiteral("Could Not Make Backup Copy"));
        // With no copy to show, the original file is shown, and quitting is approved exactly once.
        if (answer == QuitAndShow) {
            QCOMPARE(f.launcher->shown, QList<QList<QUrl>>{{QUrl::fromLocalFile(file)}});
            QCOMPARE(approved.count(), 1);
            // Nothing changed since it was opened: the old file is left as it was.
            QCOMPARE(f.contents(file), old);
        } else {
            QCOMPARE(approved.count(), 0);
            QVERIFY(f.contents(file) != old);
        }
        QVERIFY(f.dialogs->unexpected.isEmpty());
    }
};

// Runs each private slot as a test, once for every row of the slot with the same name and _data.
// The moc include has to follow the class, because Q_OBJECT is used in a source file.
QTEST_MAIN(TestDefaultListFile)
#include "tst_defaultlistfile.moc"
