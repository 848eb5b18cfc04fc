// The headless print: the same rows as the announcement model, one line each, from the real
// program without any display; errors on standard error; nothing written anywhere.

#include "addressbook/vcardaddressbook.h"
#include "announce/announceselection.h"
#include "announce/announcetextmodel.h"
#include "app/application.h"
#include "app/printcommand.h"
#include "formats/archive/keyedarchiver.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbookpeoplesource.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"
#include "testenvironment.h"
#include "vcardcorpus.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The day the cases are built around. Dates in init() are chosen by their distance from it: 12
// March is 2 days ago, 15 March is tomorrow, 1 August is 140 days ahead. Moving it means
// recomputing the expected rows.
const QDate Today(2024, 3, 14);

// A tiny PNG, so that the picture column has something it must not print.
const QByteArray Png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlE"
                                              "QVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Everything under a folder: relative path -> size, modification time and content hash; all
// but the index of the address book in the cache folder, the one file the print may write
// (tst_printindex).
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> files;
    // Hidden and System take in dot files and special entries, so a lock or temporary file left
    // behind by the program shows up as well. Folders have no entry of their own; only the files
    // in them do.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(root).relativeFilePath(path) == QLatin1String(".cache/Quillmere/addressbook.index"))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        // The modification time stands beside the hash, so a file rewritten with the very same
        // bytes still counts as written. The map is sorted by path, so two snapshots compare equal
        // whatever order the iterator took.
        files.insert(
            QDir(root).relativeFilePath(path),
            QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()) + u' ' +
                QString::fromLatin1(
                    QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    return files;
}

// What one run of the program left behind. The tests expect status 0 for a clean run, 1 when a
// source could not be read but the rest was still printed, and 2 when the arguments were refused.
struct Run
{
    // Stays -1 when the program did not finish in time or crashed. No test expects -1, so such a
    // run fails at the status check.
    int status = -1;
    QString out;
    QString err;
};

} // namespace

// Runs the built program as a child process on a folder tree of its own. init() fills that tree
// with settings, a list file and one card; a test then changes what it needs, takes a snapshot(),
// calls runProgram() and compares output, errors, status and a second snapshot. modelLines()
// computes the same rows in this process from the same files. coloursFollowTheStyles() is the
// exception: it calls PrintCommand directly, because the output of a child process is a pipe.
class TestPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    // runProgram() hands this folder and data() to the program as its XDG folders. The paths below
    // must therefore stay the ones the program derives from them, or it would look elsewhere and
    // find nothing.
    QString config() const { return m_root->filePath(QStringLiteral("config")); }
    QString data() const { return m_root->filePath(QStringLiteral("data")); }
    QString settingsPath() const { return config() + QStringLiteral("/Quillmere/Quillmere.conf"); }
    QString listPath() const { return data() + QStringLiteral("/Quillmere/Quillmere.birthdays"); }
    // The settings written by init() name no address-book location, yet Ann's card is expected in
    // the output, so the program has to find this folder by default.
    QString vdir() const { return data() + QStringLiteral("/contacts"); }

    // True when taking the rights from a file really stops this process and its children from
    // reading it. As root a mode of 0 has no effect, so the tests that rely on it skip while this
    // is false.
    bool m_permissionsApply = false;

    // Replaces the whole file and creates missing parent folders. A failed QVERIFY in here leaves
    // only this helper: the test is marked as failed but its caller runs on.
    void writeFile(const QString& path, const QByteArray& bytes, int mode = 0644)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
    }

    // Changes only the keys given; the others in the file stay. aRememberedListThatIsGone() relies
    // on this, since Bob is a missed birthday only as long as the LastLaunch from init() is still
    // there.
    void writeSettings(const QVariantMap& values)
    {
        SettingsStore settings(settingsPath());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setObject(it.value(), it.key());
        // The reader is another process, so the values have to be on disk before runProgram()
        // starts it.
        QVERIFY(settings.synchronize());
    }

    // The program as a user runs it: over ssh or from cron, no display of any kind.
    Run runProgram(const QStringList& arguments, const QString& language = QStringLiteral("en_US"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the display variables the run fails if the program needs a window system.
        // NO_COLOR goes too, so that missing colours can only come from the output being a pipe.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NO_COLOR"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data());
        env.insert(QStringLiteral("HOME"), m_root->path());
        // LC_ALL overrides LANG and the other LC_ variables, so a locale set on the machine
        // running the tests cannot change the language of the messages.
        env.insert(QStringLiteral("LANG"), language + QStringLiteral(".UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), language + QStringLiteral(".UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QM_QUILLMERE_BINARY), arguments);
        // On a timeout the default Run with status -1 is returned, and the destructor of QProcess
        // kills the program that is still running.
        if (!p.waitForFinished(60000))
            return {};
        // The exit code means something only after a normal exit; a crash is reported as -1
        // instead.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The same rows computed here, through the announcement model, on the same files.
    QStringList modelLines(bool withKind)
    {
        // The file holds only the few keys a test has set. The defaults are registered on top, so
        // that the model here works with the values the program would use.
        SettingsStore settings(settingsPath());
        Defaults::registerDefaults(settings);
        // Declared outside the inner block because the people source below keeps a reference to
        // it: the store must be gone before the book is.
        VCardAddressBook book(QStringList{vdir()});
        QStringList lines;
        {
            QMEvents store(QMEvents::Parts{settings, testHub(),
                                           std::make_shared<AddressBookPeopleSource>(
                                               [&book]() -> AddressBook& { return book; })});
            // A line the program never prints, so the comparison in the test fails and shows this
            // reason in its output.
            if (!store.openFilename(listPath(), false))
                return {QStringLiteral("list file not read")};
            AnnounceTextModel model(settings);
            // The day comes from the clock fixed in initTestCase(), and the program is given the
            // same day with --date. LastLaunch decides which past birthdays count as missed.
            model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
                store, QMEvent::currentDateComponents(), settings.dateForKey(Keys::LastLaunch)));
            lines = PrintCommand::lines(model, withKind);
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Done before any test creates a file, and remembered because the tests that take rights
        // away need to know whether it worked.
        m_permissionsApply = dropPermissionOverride();
        // modelLines() makes its texts in this process, so the language here has to be the default
        // one of runProgram(); otherwise "2 days ago" would differ between the two.
        Localization::install(QLocale(QStringLiteral("en_US")));
        Clock::setFixedNow(QDateTime(Today, QTime(10, 0), Clock::localTimeZone()));
    }

    // Runs before each test function and each of its data rows, so every case starts from a fresh
    // tree and may damage or delete what it likes.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(vdir());
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QDir().mkpath(QFileInfo(listPath()).path());
        {
            SettingsStore settings(settingsPath());
            // The last launch was on the evening of 11 March. Bob's birthday on the 12th lies
            // between it and Today, which is what makes his row "missed".
            settings.setDate(QDateTime(Today.addDays(-3), QTime(20, 0), Clock::localTimeZone()),
                             Keys::LastLaunch);
            // The image column has no text, so it prints as an empty field. That is the double tab
            // in "Bob\t2 days ago\t\t1970".
            settings.setObject(QStringList{"%n", "%N", "<QMSpecialColumn:AddressBookImage>", "%Y"},
                               Keys::AnnounceColumns);
            QVERIFY(settings.synchronize());
        }
        // Building the list needs a settings store as well; one of its own keeps the settings file
        // that the program reads free of anything this might set.
        SettingsStore scratch(m_root->filePath("scratch.conf"));
        QMEvents list(false, QMEvents::Parts{scratch, testHub()});
        // Each entry is one case: a tab, a line break and a terminal escape sequence inside names,
        // a birthday without a year, a locked one, and Quiet, whose third argument is false and
        // who must not be printed. The Esc name is written as two literals because "\x07ape" would
        // take the "a" as a further hex digit.
        list.addBirthdays({
            Birthday::birthdayWithName("Bob", DateComponents(1970, 3, 12), true, false),
            Birthday::birthdayWithName("Tab\tName", DateComponents(1980, 3, 15), true, false),
            Birthday::birthdayWithName(
                "Line\nBreak", DateComponents(DateComponents::Undefined, 3, 20), true, false),
            Birthday::birthdayWithName("Locked", DateComponents(1990, 8, 1), true, true),
            Birthday::birthdayWithName("Esc\x1b]0;owned\x07"
                                       "ape",
                                       DateComponents(1985, 3, 16), true, false),
            Birthday::birthdayWithName("Quiet", DateComponents(1985, 3, 16), false, false),
        });
        QVERIFY(list.saveFilename(listPath()));
        QFile card(vdir() + QStringLiteral("/ann.vcf"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        // One card that yields two rows: the birthday falls on Today, and the labelled X-ABDATE
        // three days later becomes "Ann Lee (Anniversary)". The photo gives the image column a
        // picture to leave out.
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann\r\nN:Lee;Ann;;;\r\nBDAY:1990-03-14\r\n"
                   "item1.X-ABDATE:2010-03-17\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\n"
                   "PHOTO;ENCODING=b;TYPE=PNG:" +
                   Png.toBase64() + "\r\nEND:VCARD\r\n");
    }

    void printsTheModelsRowsAndWritesNothing()
    {
        const QMap<QString, QString> before = snapshot(m_root->path());
        const Run run =
            runProgram({"--print", "--with-kind", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // Every row ends in a line break, so the split leaves an empty last piece, which is
        // dropped here.
        const QStringList printed = run.out.split(u'\n', Qt::SkipEmptyParts);
        // Agreement with the model alone would miss a mistake that both share, so the same rows
        // are also written out in full below.
        QCOMPARE(printed, modelLines(true));
        // A tab, line break or control character in a name comes out as a space, so a row always
        // has the same number of fields and no escape sequence reaches the terminal. A missing
        // year prints as a single space, as for Line Break. Rows go from missed over today and
        // standard to locked, and Quiet is absent.
        QCOMPARE(printed, (QStringList{
                              "missed\tBob\t2 days ago\t\t1970",
                              "today\tAnn Lee\ttoday\t\t1990",
                              "standard\tTab Name\ttomorrow\t\t1980",
                              "standard\tEsc ]0;owned ape\tin 2 days\t\t1985",
                              "standard\tAnn Lee (Anniversary)\tin 3 days\t\t2010",
                              "standard\tLine Break\tin 6 days\t\t ",
                              "locked\tLocked\tin 140 days\t\t1990",
                          }));
        QVERIFY(!run.out.contains(QChar(0x1b))); // piped: no colours
        // Not LastLaunch, not the list file, not the address book: nothing at all.
        QCOMPARE(snapshot(m_root->path()), before);

        // Without --with-kind the rows are the same but for the first field.
        const Run plain = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(plain.status, 0);
        QCOMPARE(plain.out.split(u'\n', Qt::SkipEmptyParts), modelLines(false));
        QCOMPARE(plain.out.split(u'\n').first(), QStringLiteral("Bob\t2 days ago\t\t1970"));
    }

    void unreadableSourcesAreReportedAndTheRestPrinted()
    {
        QFile list(listPath());
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // It starts with the signature of a binary property list and goes on with plain text, so a
        // check of the first bytes alone would accept it.
        list.write("bplist00 this is not a birthday list");
        list.close();
        QFile junk(vdir() + QStringLiteral("/junk.vcf"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The length is given because the text begins with a zero byte, at which a conversion from
        // a C string would stop and leave the file empty.
        junk.write(QByteArray("\x00\x01\x02 no card", 12));
        junk.close();
        const QMap<QString, QString> before = snapshot(m_root->path());

        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        // Status 1 tells a script that something is missing, although the readable part is printed
        // as usual.
        QCOMPARE(run.status, 1);
        const QStringList errors = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.at(0).startsWith("quillmere: cannot read the birthday list '" + listPath() +
                                         "': "),
                 qPrintable(run.err));
        // Only asks that some reason follows the colon; unreadableListFiles() pins the exact
        // wording.
        QVERIFY(errors.at(0).size() >
                QString("quillmere: cannot read the birthday list '" + listPath() + "': ").size());
        QVERIFY2(errors.at(1).startsWith("quillmere: cannot read the address book: '" + vdir() +
                                         "/junk.vcf'"),
                 qPrintable(run.err));
        // The six birthdays of the list are gone with it, while the good card next to the junk one
        // still gives both its rows.
        QCOMPARE(
            run.out.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"Ann Lee\ttoday\t\t1990", "Ann Lee (Anniversary)\tin 3 days\t\t2010"}));
        QCOMPARE(snapshot(m_root->path()), before);
    }

    void emptySelectionAndFirstRun()
    {
        // No settings file, no list file, no cards: the first run ever.
        QFile::remove(settingsPath());
        QFile::remove(listPath());
        QFile::remove(vdir() + QStringLiteral("/ann.vcf"));
        // No --date here: without a single event the result is the same on any day.
        const Run run = runProgram({"--print", "--with-kind"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        // A status-bar script that looks for "^today" must not see a birthday here.
        QCOMPARE(run.out, QStringLiteral("none\tno birthdays pending\n"));
        // Printing must not create a settings file as a side effect of reading the defaults.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    // Every list-file failure names the file and says what happened, in the user's language;
    // the address book is printed all the same and nothing is written.
    void unreadableListFiles_data()
    {
        // The reasons are the part after the lead, which unreadableListFiles() puts in front. The
        // lead names the full path and the reason only the file name.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        const char* damagedEn =
            "“Quillmere.birthdays” is not a birthday list (damaged, or another kind of file).";
        const char* damagedDe = "„Quillmere.birthdays“ ist keine Geburtstagsliste (beschädigt oder "
                                "eine andere Art von Datei).";
        QTest::newRow("damaged") << "damaged"
                                 << "en_US" << damagedEn;
        QTest::newRow("damaged, German") << "damaged"
                                         << "de_DE" << damagedDe;
        QTest::newRow("empty") << "empty"
                               << "en_US"
                               << "“Quillmere.birthdays” is empty.";
        QTest::newRow("empty, German") << "empty"
                                       << "de_DE"
                                       << "„Quillmere.birthdays“ ist leer.";
        QTest::newRow("newer version")
            << "newer"
            << "en_US"
            << "“Quillmere.birthdays” was written by a newer version of Quillmere.";
        QTest::newRow("newer version, German")
            << "newer"
            << "de_DE"
            << "„Quillmere.birthdays“ wurde von einer neueren Version von Quillmere geschrieben.";
        QTest::newRow("no permission")
            << "unreadable"
            << "en_US"
            << "“Quillmere.birthdays” could not be read: permission denied.";
        QTest::newRow("no permission, German")
            << "unreadable"
            << "de_DE"
            << "„Quillmere.birthdays“ konnte nicht gelesen werden: Zugriff verweigert.";
        // Here the file keeps its rights and its folder loses them. The message is the same as for
        // an unreadable file, not that the list does not exist.
        QTest::newRow("folder cannot be looked into")
            << "folder"
            << "en_US"
            << "“Quillmere.birthdays” could not be read: permission denied.";
        QTest::newRow("a file where the folder should be")
            << "notdir"
            << "en_US"
            << "“Quillmere.birthdays” could not be read: a part of its path is a file, not a "
               "folder.";
        QTest::newRow("a folder where the file should be")
            << "isdir"
            << "en_US"
            << "The file “Quillmere.birthdays” couldn’t be opened because it is a folder.";
    }

    void unreadableListFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        if ((kind == "unreadable" || kind == "folder") && !m_permissionsApply)
            QSKIP("only root is available and its override of permissions could not be given up");
        const QString folder = QFileInfo(listPath()).path();
        if (kind == "damaged")
            writeFile(listPath(), "bplist00 this is not a birthday list");
        else if (kind == "empty")
            writeFile(listPath(), QByteArray());
        else if (kind == "newer")
            writeFile(listPath(),
                      KeyedArchiver::archivedRootList(
                          QStringLiteral("QuillmereEvent"), 1, [](qsizetype, KeyedEncoder& e) {
                              // Written by the archiver itself, so the file can be decoded; the
                              // run has to call it a newer version rather than damaged.
                              e.encodeObject(QStringLiteral("Ann"), QStringLiteral("name"));
                          }));
        else if (kind == "notdir") {
            // The folder has to go first, since a file cannot take the name of an existing folder.
            QVERIFY(QDir(folder).removeRecursively());
            writeFile(folder, "a file named like the folder");
        } else if (kind == "isdir") {
            QVERIFY(QFile::remove(listPath()));
            QVERIFY(QDir().mkpath(listPath()));
        }
        // Taken while everything can still be read. The rights are withdrawn after it and given
        // back before the second snapshot; chmod leaves the modification time alone, so the two
        // can be equal.
        const QMap<QString, QString> before = snapshot(m_root->path());
        if (kind == "unreadable")
            ::chmod(QFile::encodeName(listPath()).constData(), 0);
        else if (kind == "folder")
            ::chmod(QFile::encodeName(folder).constData(), 0);
        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)}, language);
        // The rights come back right after the run and before any comparison, because a failed
        // QCOMPARE leaves the function at once and the temporary folder could then not be cleared
        // away.
        if (kind == "folder")
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        if (kind == "unreadable")
            ::chmod(QFile::encodeName(listPath()).constData(), 0644);
        QCOMPARE(run.status, 1);
        const QString lead =
            language == "de_DE"
                ? QString("quillmere: kann die Geburtstagsliste „" + listPath() + "“ nicht lesen: ")
                : QString("quillmere: cannot read the birthday list '" + listPath() + "': ");
        // Compares the whole of standard error, so a second message or a stray warning of the
        // toolkit fails the test too.
        QCOMPARE(run.err, lead + reason + "\n");
        QCOMPARE(run.out.count(u'\n'), 2); // Ann Lee's two dates
        QCOMPARE(snapshot(m_root->path()), before);
    }

    // An address-book folder that cannot be listed is named like an unreadable card; one that
    // is not there is a first run and says nothing.
    void unreadableAddressBookLocations()
    {
        if (!m_permissionsApply)
            QSKIP("only root is available and its override of permissions could not be given up");
        // Never created. It is listed next to a folder that does exist but cannot be read, so the
        // one expected message also shows that the missing one is passed over in silence.
        const QString missing = m_root->filePath("not-synced-yet");
        writeSettings({{Keys::AddressBookLocations, QStringList{vdir(), missing}}});
        ::chmod(QFile::encodeName(vdir()).constData(), 0);
        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        ::chmod(QFile::encodeName(vdir()).constData(), 0755);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, "quillmere: cannot read the address book: '" + vdir() +
                              "': could not be listed: Permission denied\n");
        QVERIFY(!run.out.contains(QStringLiteral("Ann Lee")));
        QVERIFY(run.out.contains(QStringLiteral("Bob")));

        // The rights are back but the missing folder is still in the settings, so a clean status 0
        // shows that it alone is no error.
        const Run fine = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(fine.status, 0);
        QCOMPARE(fine.err, QString());
    }

    // A remembered list that is gone is said, once, and the default list is used; no error.
    void aRememberedListThatIsGone()
    {
        // Neither the file nor its folder exists. The setting holds the path as UTF-8 bytes.
        const QString gone = m_root->filePath("elsewhere/Old.birthdays");
        writeSettings({{Keys::BirthdayListAlias, gone.toUtf8()}});
        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, "quillmere: the birthday list '" + gone + "' was not found; using '" +
                              listPath() + "'\n");
        // All rows of the default list and the card: five from the list, as Quiet is not
        // announced, and Ann's two.
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).size(), 7);
        // The first run did not change the remembered path, so a second run says the same again,
        // this time in German.
        const Run german = runProgram({"--print", "--date", Today.toString(Qt::ISODate)}, "de_DE");
        QCOMPARE(german.status, 0);
        QCOMPARE(german.err, "quillmere: die Geburtstagsliste „" + gone +
                                 "“ wurde nicht gefunden; verwendet wird „" + listPath() + "“\n");
    }

    // A settings file that cannot be used is reported and left exactly as it is; the rows
    // follow the defaults.
    void anUnusableSettingsFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << "garbage"
                                 << "en_US"
                                 << "is not a settings file (damaged, or another kind of file)";
        QTest::newRow("garbage, German")
            << "garbage"
            << "de_DE"
            << "ist keine Einstellungsdatei (beschädigt oder eine andere Art von Datei)";
        QTest::newRow("a folder") << "folder"
                                  << "en_US"
                                  << "is a folder, not a file";
        QTest::newRow("no permission") << "unreadable"
                                       << "en_US"
                                       << "could not be read: permission denied";
        QTest::newRow("no permission, German") << "unreadable"
                                               << "de_DE"
                                               << "konnte nicht gelesen werden: Zugriff verweigert";
    }

    void anUnusableSettingsFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        if (kind == "unreadable" && !m_permissionsApply)
            QSKIP("only root is available and its override of permissions could not be given up");
        if (kind == "garbage") {
            // The first 16 bytes of a PNG file. The length is spelled out because zero bytes are
            // among them.
            writeFile(settingsPath(), QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16));
        } else if (kind == "folder") {
            QVERIFY(QFile::remove(settingsPath()));
            QVERIFY(QDir().mkpath(settingsPath() + "/inside"));
        }
        // As for the list file, the snapshot comes before the rights are taken away, and they are
        // restored before anything is compared.
        const QMap<QString, QString> before = snapshot(m_root->path());
        if (kind == "unreadable")
            ::chmod(QFile::encodeName(settingsPath()).constData(), 0);
        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)}, language);
        if (kind == "unreadable")
            ::chmod(QFile::encodeName(settingsPath()).constData(), 0644);
        QCOMPARE(run.status, 1);
        const QString lead =
            language == "de_DE"
                ? QString("quillmere: die Einstellungsdatei „" + settingsPath() + "“ ")
                : QString("quillmere: the settings file '" + settingsPath() + "' ");
        const QString tail =
            language == "de_DE" ? "; es gelten die Voreinstellungen\n" : "; using the defaults\n";
        // LastLaunch is lost with the rest of the settings, so Bob is no longer printed first as
        // missed and Ann's row leads. The two default columns give it no year.
        QCOMPARE(run.err, lead + reason + tail);
        // The default columns ("%n", "%N") and the default list file.
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts).first(),
                 QString::fromUtf8(language == "de_DE" ? "Ann Lee\theute" : "Ann Lee\ttoday"));
        QCOMPARE(snapshot(m_root->path()), before);
    }

    // Address-book dates in the dialects of khard, iOS exports and Android, and a card
    // without any name, from real files through the real program.
    void addressBookDialects()
    {
        QFile::remove(listPath());
        QFile::remove(vdir() + "/ann.vcf");
        // The fixed "Name: " makes an empty name visible in the row of the nameless card.
        writeSettings({{Keys::AnnounceColumns, QStringList{"Name: %n", "%N", "%Y"}},
                       {Keys::AddressBookLocations, QStringList{vdir()}}});
        // Wraps the lines in a complete card, with the file name as its UID so that no two cards
        // share one.
        auto card = [&](const QByteArray& file, const QByteArrayList& lines) {
            writeFile(vdir() + "/" + QString::fromLatin1(file),
                      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + file + "\r\n" + lines.join("\r\n") +
                          "\r\nEND:VCARD\r\n");
        };
        // These four cards are about when a year counts. 1900, 1604 and 0000 stand for "no year"
        // and print as a space. In real.vcf the card itself names 1604 as its placeholder, so its
        // 1900 is a real year and is printed.
        card("khard.vcf", {"N:Khard;Kim;;;", "FN:Kim Khard", "BDAY:1900-07-09"});
        card("ios.vcf", {"N:Bare;Bo;;;", "BDAY:1604-07-11"});
        card("zero.vcf", {"N:Zero;Zoe;;;", "BDAY:0000-07-12"});
        card("real.vcf", {"N:Real;Ray;;;", "BDAY;X-APPLE-OMIT-YEAR=1604:1900-07-13"});
        card("nameless.vcf", {"BDAY:1990-07-14"});
        // In Android's own field the number after the date is the kind: 3 is a birthday and gives
        // the plain name, 0 a custom event whose label follows and ends up in brackets. The second
        // date starts with "--" and has no year.
        card("droid.vcf",
             {"N:Droid;Andy;;;",
              "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1985-07-15;3;;;;;;;;;;;;;",
              "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;--07-16;0;Name "
              "day;;;;;;;;;;;;"});
        const QMap<QString, QString> before = snapshot(m_root->path());
        // The dates run from 9 to 16 July without the 10th, so from 8 July the distances are 1 and
        // then 3 to 8 days, and each row can be told by its distance.
        const Run run = runProgram({"--print", "--date", "2024-07-08"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const QStringList expected{"Name: Kim Khard\ttomorrow\t ",
                                   "Name: Bo Bare\tin 3 days\t ",
                                   "Name: Zoe Zero\tin 4 days\t ",
                                   "Name: Ray Real\tin 5 days\t1900",
                                   "Name: \tin 6 days\t1990",
                                   "Name: Andy Droid\tin 7 days\t1985",
                                   "Name: Andy Droid (Name day)\tin 8 days\t "};
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
        QCOMPARE(snapshot(m_root->path()), before);

        // Without the placeholder setting's 1900, khard's date has a year again.
        writeSettings({{Keys::NoYearPlaceholderYears, QStringList{"1604"}}});
        const Run strict = runProgram({"--print", "--date", "2024-07-08"});
        QVERIFY2(strict.out.startsWith("Name: Kim Khard\ttomorrow\t1900\n"),
                 qPrintable(strict.out));
    }

    // A real Android export from the public test suites, read as the only source.
    void androidExportFromTheCorpus()
    {
        QM_REQUIRE_VCARD_CORPUS();
        const QString android = VCardCorpus::dir() +
                                QStringLiteral("/android-vcard/v21_x_android_custom_after_photo.vcf");
        QVERIFY2(QFileInfo::exists(android), qPrintable(android));
        QFile::remove(listPath());
        // The location is a single card file here, not a folder of cards.
        writeSettings({{Keys::AnnounceColumns, QStringList{"Name: %n", "%N", "%Y"}},
                       {Keys::AddressBookLocations, QStringList{android}}});
        const QMap<QString, QString> before = snapshot(m_root->path());
        const Run run = runProgram({"--print", "--date", "2024-07-08"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // Two days after 8 July, so the date read from the export is 10 July 1999.
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
                 QStringList{"Name: Roid Ando (Anniversary)\tin 2 days\t1999"});
        QCOMPARE(snapshot(m_root->path()), before);
    }

    // Qt's own texts of the options are in the user's language too.
    void helpIsTranslated()
    {
        const Run run = runProgram({"--help"}, "de_DE");
        QCOMPARE(run.status, 0);
        QVERIFY2(
            run.out.contains(QStringLiteral("Optionen:")) &&
                run.out.contains(QStringLiteral("Zeigt Hilfe zu den Kommandozeilenoptionen an.")),
            qPrintable(run.out));
        // Refused arguments end with status 2 and two lines: what is wrong and where to find the
        // options. Both must be in German as well.
        const Run refused = runProgram({"--date", "2024-03-14"}, "de_DE");
        QCOMPARE(refused.status, 2);
        QCOMPARE(refused.err, QStringLiteral("quillmere: --date gehört zu --print oder --ics.\n"
                                             "Die Optionen zeigt „quillmere --help“.\n"));
    }

    // Both help options answer without a display, naming the program as it is called, not
    // the path it was started by; --help-all adds the toolkit's own options.
    void helpAnswers_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("-h") << "-h";
        QTest::newRow("--help") << "--help";
        QTest::newRow("--help-all") << "--help-all";
    }

    void helpAnswers()
    {
        QFETCH(QString, option);
        const Run run = runProgram({option});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: quillmere [options] [files...]\n")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("--with-kind")));
        QCOMPARE(run.out.contains(QStringLiteral("--help-all")), true);
        // Which of the toolkit's options are listed depends on the kind of application object, so
        // either of the two is enough.
        if (option == QStringLiteral("--help-all"))
            QVERIFY2(run.out.contains(QStringLiteral("-qmljsdebugger")) ||
                         run.out.contains(QStringLiteral("-platform")),
                     qPrintable(run.out));
    }

    void badOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{"--print", "--bogus"};
        // It has the form of a date but names no day, even though 2024 is a leap year.
        QTest::newRow("not a date") << QStringList{"--print", "--date", "2024-02-30"};
        QTest::newRow("kind without print") << QStringList{"--with-kind"};
        QTest::newRow("date without print") << QStringList{"--date", "2024-03-14"};
        QTest::newRow("files with print") << QStringList{"--print", "some.birthdays"};
    }

    void badOptions()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, 2);
        // The arguments are checked before anything is printed, so a script never gets rows from a
        // call that was refused.
        QVERIFY(run.out.isEmpty());
        // One line that says what is wrong and where to look, not the whole help.
        const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("quillmere: ")), qPrintable(run.err));
        QCOMPARE(lines.at(1), QStringLiteral("See “quillmere --help” for the options."));
    }

    void coloursFollowTheStyles()
    {
        // Runs in this process, because the child of runProgram() writes to a pipe and prints no
        // colours there. Here they can be asked for directly.
        Application::Parts parts = Application::headlessParts(QString());
        parts.settings = std::make_unique<SettingsStore>(settingsPath());
        Application application(std::move(parts));
        Defaults::registerDefaults(application.settings());
        // The print reads the address book of the settings itself.
        application.settings().setObject(QStringList{vdir()}, Keys::AddressBookLocations);
        // The XDG folders set for the child do not apply in this process, so the list file is
        // named in the settings, just as the card folder above.
        application.settings().setObject(
            BirthdayListLocation::bookmarkDataForPath(listPath(), nullptr).value(),
            Keys::BirthdayListAlias);
        char* buffer = nullptr;
        size_t size = 0;
        // The stream writes into memory it allocates itself. Buffer and size are valid only once
        // it is flushed or closed, and the memory has to be freed by the caller.
        std::FILE* out = open_memstream(&buffer, &size);
        std::FILE* err = std::tmpfile();
        // Every book made or gone counts in the generation.
        const quint64 generation = AddressBook::generation();
        // The first value leaves out the kind, the second turns the colours on, as the rows below
        // show. The day comes from the clock fixed in initTestCase().
        QCOMPARE(PrintCommand::run(application, {false, true}, out, err), 0);
        // It reads the cards for their dates only; the whole book is never built.
        QCOMPARE(AddressBook::generation(), generation);
        // Has to come before buffer and size are read below.
        std::fclose(out);
        std::fclose(err);
        const QStringList lines =
            QString::fromUtf8(buffer, qsizetype(size)).split(u'\n', Qt::SkipEmptyParts);
        // The lines are copies by now, so the memory of the stream can go.
        std::free(buffer);

        QCOMPARE(lines.size(), 7);
        // The colour codes enclose the whole row, tabs included: 38;2 is followed by red, green
        // and blue, and 0 at the end resets the terminal so that the next row starts plain.
        QCOMPARE(lines.at(0),
                 QStringLiteral("\x1b[38;2;255;0;0mBob\t2 days ago\t\t1970\x1b[0m")); // missed: red
        QCOMPARE(lines.at(1),
                 QStringLiteral("\x1b[1mAnn Lee\ttoday\t\t1990\x1b[0m"));    // today: bold
        // The standard row carries no codes at all, so it appears in the terminal's own text
        // colour.
        QCOMPARE(lines.at(2), QStringLiteral("Tab Name\ttomorrow\t\t1980")); // standard: black
        QCOMPARE(
            lines.at(6),
            QStringLiteral("\x1b[38;2;0;0;255mLocked\tin 140 days\t\t1990\x1b[0m")); // locked: blue
    }
};

// Uses QCoreApplication, so the test itself needs no display, just like the program it starts.
QTEST_GUILESS_MAIN(TestPrint)
#include "tst_print.moc"
