// The index of the address book as the print uses it: whatever happens to the card files
// between two runs (rewritten, touched back to the old time, renamed, replaced by a folder,
// deleted, added) and whatever happens to the index itself, the print with the index says
// exactly what a print without it says, and the index is the only file it writes.

#include "addressbook/cardindex.h"
#include "addressbook/vcarddatesreader.h"
#include "app/application.h"
#include "app/printcommand.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {

// Prints the same cards with the index and without it and compares the two texts. For each test
// and each data row init() builds a fresh temporary root with a settings file and four card files
// holding five people, and cleanup() takes it away. print() runs the command inside this process,
// while two tests call VCardDatesReader::read() directly to see how many files were parsed. Clock,
// language and settle interval are process-wide and set once, so a test that changes the interval
// has to put it back. Changes to files are kept apart in time by nextTick().
const QDate Today(2024, 5, 10);

// extra must consist of whole lines that end in CRLF, since END:VCARD follows it directly. The
// card ends in a line break too, so two results joined make one file with two cards, as in
// two.vcf.
QByteArray card(const QByteArray& uid, const QByteArray& name, const QByteArray& bday,
                const QByteArray& extra = {})
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + name + ";;;;\r\nBDAY:" + bday +
           "\r\n" + extra + "END:VCARD\r\n";
}

// Everything below a folder: path -> content.
QMap<QString, QByteArray> contents(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return files;
}

// Moves a file's modification time back to what it was, as `touch -d` would.
bool setModificationTime(const QString& path, const timespec& mtime)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone. The kernel still sets the
    // file's change time to now, and this call cannot turn that back.
    const timespec times[2] = {{0, UTIME_OMIT}, mtime};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

timespec modificationTime(const QString& path)
{
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Past the coarse clock tick of file times, so that a change gets a later change time.
void nextTick()
{
    // The kernel stamps files from its timer tick, 10 ms apart at 100 Hz and 4 ms at 250 Hz, so 30
    // ms spans several ticks.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace

class TestPrintIndex : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // The settings the test writes; each print reads them as the program does, from the file.
    std::unique_ptr<SettingsStore> m_settings;

    QString path(const QString& relative) const { return m_root->filePath(relative); }
    QString vdir() const { return path(QStringLiteral("data/contacts")); }
    QString indexPath() const { return path(QStringLiteral("cache/Quillmere/addressbook.index")); }

    // Truncating rewrites an existing file in place, so a changed card keeps its path and inode. A
    // failed check in here marks the test as failed but returns only from this helper; the caller
    // goes on.
    void write(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // What the print writes to standard output and standard error, and its status.
    QString print(bool useIndex)
    {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // The print opens a store of its own on the same file, so values set by the test must be
        // on disk first.
        m_settings->synchronize();
        // The choice is passed twice, as the index path for the parts and as the last option of
        // the command; the empty path goes with a run without the index.
        Application::Parts parts =
            Application::headlessParts(useIndex ? CardIndex::standardPath() : QString());
        parts.settings = std::make_unique<SettingsStore>(m_settings->fileName());
        Application application(std::move(parts));
        Defaults::registerDefaults(application.settings());
        const int status = PrintCommand::run(application, {false, false, useIndex}, out, err);
        // Reads a stream back from its start and closes it, which also deletes the temporary file,
        // so a stream can be passed only once. The flush and rewind are there because a C stream
        // may not go straight from writing to reading.
        auto text = [](std::FILE* f) {
            std::fflush(f);
            std::rewind(f);
            QByteArray bytes;
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                bytes.append(buffer, qsizetype(n));
            std::fclose(f);
            return QString::fromUtf8(bytes);
        };
        // A good run starts with 0 and a line break, which anIndexThatCannotBeWrittenIsNoError()
        // looks for. As standard error is part of the text, a warning given only with the index
        // makes a comparison fail.
        return QString::number(status) + u'\n' + text(out) + u'\n' + text(err);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::install(QLocale(QStringLiteral("en_US")));
        Clock::setFixedNow(QDateTime(Today, QTime(10, 0), Clock::localTimeZone()));
        // Files made a moment ago are trusted at once; the tests step past the clock tick.
        CardIndex::setSettleInterval(0);
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CACHE_HOME", QFile::encodeName(path(QStringLiteral("cache"))));
        m_settings = std::make_unique<SettingsStore>(path(QStringLiteral("config/Quillmere.conf")));
        Defaults::registerDefaults(*m_settings);
        SettingsStore& settings = *m_settings;
        settings.setObject(QStringList{vdir()}, Keys::AddressBookLocations);
        // The last launch was on 3 May, so the birthdays of Bob (8 May) and Cy (9 May) lie between
        // it and today, 10 May; the others follow within three days.
        settings.setDate(QDateTime(Today.addDays(-7), QTime(9, 0), Clock::localTimeZone()),
                         Keys::LastLaunch);
        settings.setObject(QStringList{"%n", "%N", "%Y"}, Keys::AnnounceColumns);
        QVERIFY(settings.synchronize());
        write(vdir() + "/ann.vcf",
              card("ann", "Lee;Ann", "1990-05-12",
                   "item1.X-ABDATE:2010-05-05\r\nitem1.X-ABLabel:Wedding\r\n"
                   "X-QUILLMERE-INACTIVE-DATES:none\r\n"));
        write(vdir() + "/bob.vcf", card("bob", "Roe;Bob", "1980-05-08"));
        // Two people in one file, so the counts of files and of people differ: four against five.
        write(vdir() + "/two.vcf", card("cy", "Doe;Cy", "1970-05-09") +
                                       card("di", "Poe;Di", "1900-05-11", "X-QUILLMERE-LOCKED:1\r\n"));
        write(vdir() + "/work/eve.vcf",
              card("eve", "Fay;Eve", "--0513",
                   "NICKNAME:Evie\r\nX-PHONETIC-LAST-NAME:fai\r\nDEATHDATE:2020-01-02\r\n"));
        nextTick();
    }

    void cleanup()
    {
        m_settings.reset();
        qunsetenv("XDG_CACHE_HOME");
        m_root.reset();
    }

    // The row names steer the test: theIndexIsNeverWrong() picks the change by comparing them as
    // text, and those that begin with "index" are exempt from the check that the output changes,
    // because the cards stay as they are.
    void theIndexIsNeverWrong_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change :
             {"rewritten", "same size, time forced back", "renamed", "renamed over another",
              "replaced by a folder", "deleted", "added", "index cut short", "index damaged",
              "index of a newer version", "index is a folder", "placeholder years changed",
              "location changed"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    // Between a run that writes the index and one that uses it, one thing changes.
    void theIndexIsNeverWrong()
    {
        QFETCH(QString, change);
        const QString before = print(true);
        QVERIFY(QFileInfo::exists(indexPath()));
        QCOMPARE(before, print(false));
        nextTick();

        const QString bob = vdir() + "/bob.vcf";
        if (change == "rewritten") {
            write(bob, card("bob", "Roe;Bob", "1980-05-15", "NICKNAME:Bobby\r\n"));
        } else if (change == "same size, time forced back") {
            const timespec mtime = modificationTime(bob);
            // 1980-05-08 and 1980-05-19 have the same length, so once the old time is put back
            // neither size nor modification time tells the two files apart.
            write(bob, card("bob", "Roe;Bob", "1980-05-19"));
            QVERIFY(setModificationTime(bob, mtime));
            QCOMPARE(QFileInfo(bob).size(), card("bob", "Roe;Bob", "1980-05-08").size());
        } else if (change == "renamed") {
            QVERIFY(QFile::rename(bob, vdir() + "/zed.vcf"));
        } else if (change == "renamed over another") {
            // The C call is used because QFile::rename() refuses to overwrite. Afterwards Ann's
            // path holds Bob's card, so an entry looked up by path alone would still list Ann.
            QVERIFY(::rename(QFile::encodeName(bob).constData(),
                             QFile::encodeName(vdir() + "/ann.vcf").constData()) == 0);
        } else if (change == "replaced by a folder") {
            QVERIFY(QFile::remove(bob));
            QVERIFY(QDir().mkpath(bob));
            write(bob + "/inner.vcf", card("bob2", "Roe;Rob", "1981-05-14"));
        } else if (change == "deleted") {
            QVERIFY(QFile::remove(vdir() + "/two.vcf"));
        } else if (change == "added") {
            write(vdir() + "/new.vcf", card("new", "New;Nia", "2000-05-11"));
        } else if (change == "index cut short") {
            QVERIFY(QFile::resize(indexPath(), QFileInfo(indexPath()).size() - 9));
        } else if (change == "index damaged") {
            QFile f(indexPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // Flipping bits with a non-zero mask changes the byte whatever it was, and the length
            // stays the same, so only the content can give the damage away.
            bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 0x5a);
            f.seek(0);
            f.write(bytes);
        } else if (change == "index of a newer version") {
            QFile f(indexPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const quint32 newer = CardIndex::Version + 1;
            // Overwrites four bytes at offset 8, in this machine's byte order, and leaves the rest
            // of the index as it was.
            std::memcpy(bytes.data() + 8, &newer, 4);
            f.seek(0);
            f.write(bytes);
        } else if (change == "index is a folder") {
            QVERIFY(QFile::remove(indexPath()));
            QVERIFY(QDir().mkpath(indexPath()));
        } else if (change == "placeholder years changed") {
            // Di's 1900 meant "no year"; now it is a year.
            m_settings->setObject(QStringList{"1604"}, Keys::NoYearPlaceholderYears);
        } else if (change == "location changed") {
            // Only Eve's card lies below the new location. The index still knows the other three
            // files, and their people must not be printed.
            m_settings->setObject(QStringList{vdir() + "/work"}, Keys::AddressBookLocations);
        }

        const QString indexed = print(true);
        const QString plain = print(false);
        QCOMPARE(indexed, plain);
        // The change shows (a file renamed keeps its people, who are listed by day).
        if (!change.startsWith("index") && change != "renamed" && change != "location changed" &&
            change != "placeholder years changed")
            QVERIFY(indexed != before);
        // And once more, now that the index has been written anew.
        nextTick();
        QCOMPARE(print(true), plain);
    }

    void unchangedFilesComeFromTheIndex()
    {
        const QStringList locations{vdir()};
        const VCardDatesReader::Result first = VCardDatesReader::read(locations, indexPath());
        QCOMPARE(first.filesParsed, 4);
        QVERIFY(first.indexWritten);
        const VCardDatesReader::Result second = VCardDatesReader::read(locations, indexPath());
        QCOMPARE(second.filesFromIndex, 4);
        QCOMPARE(second.filesParsed, 0);
        QVERIFY(!second.indexWritten);
        QCOMPARE(second.files.size(), first.files.size());
        // Compares by position, so both results must list the files, and the people in each, in
        // the same order. The sizes are checked first to keep i and k in range.
        for (size_t i = 0; i < first.files.size(); ++i) {
            QCOMPARE(second.files[i].size(), first.files[i].size());
            for (size_t k = 0; k < first.files[i].size(); ++k)
                QVERIFY2(second.files[i][k] == first.files[i][k],
                         qPrintable(first.files[i][k].firstName));
        }

        nextTick();
        write(vdir() + "/bob.vcf", card("bob", "Roe;Bob", "1980-05-18"));
        const VCardDatesReader::Result third = VCardDatesReader::read(locations, indexPath());
        QCOMPARE(third.filesFromIndex, 3);
        QCOMPARE(third.filesParsed, 1);
        QVERIFY(third.indexWritten);
    }

    void aFreshFileIsReadAgainUntilItSettles()
    {
        // An hour in nanoseconds, 3.6 trillion, which needs 64 bits. The cards are only moments
        // old, so both reads find them unsettled, and with no settled file no index is written.
        CardIndex::setSettleInterval(3600 * qint64(1'000'000'000));
        const VCardDatesReader::Result first = VCardDatesReader::read({vdir()}, indexPath());
        const VCardDatesReader::Result second = VCardDatesReader::read({vdir()}, indexPath());
        // Put back before the checks, since a failing QCOMPARE returns at once and later tests
        // would then run with the long interval.
        CardIndex::setSettleInterval(0);
        QCOMPARE(first.filesParsed, 4);
        QCOMPARE(second.filesParsed, 4);
        QVERIFY(!QFileInfo::exists(indexPath()));
    }

    void theIndexIsTheOnlyFileThePrintWrites()
    {
        const QMap<QString, QByteArray> before = contents(m_root->path());
        print(true);
        QMap<QString, QByteArray> after = contents(m_root->path());
        // The count of 1 proves that the index was written; with it taken out, settings and cards
        // must be byte for byte as before.
        QVERIFY(after.remove(QStringLiteral("cache/Quillmere/addressbook.index")) == 1);
        QCOMPARE(after, before);
        QCOMPARE(QFileInfo(path(QStringLiteral("cache/Quillmere"))).permissions() &
                     (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());

        QVERIFY(QFile::remove(indexPath()));
        print(false); // --no-cache
        QVERIFY(!QFileInfo::exists(indexPath()));
    }

    void anIndexThatCannotBeWrittenIsNoError()
    {
        write(path(QStringLiteral("cache/Quillmere")), "a file where the folder would be");
        QVERIFY(print(true).startsWith(u"0\n"));
        // The texts include standard error, so not even a warning may tell the two runs apart.
        QCOMPARE(print(true), print(false));
    }
};

QTEST_GUILESS_MAIN(TestPrintIndex)
#include "tst_printindex.moc"
