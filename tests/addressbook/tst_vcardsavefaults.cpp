// The vCard book's saves under stress: a flag written into a 2.1 card whose last value ends in
// a QUOTED-PRINTABLE soft break, a writer that replaces the file at the worst moment and one
// that keeps saving beside us, a full disk, a folder in place of the file, mode and owner, a
// kill in the middle of a large save, and a location that is a pipe.

#include "addressbook/vcardaddressbook.h"
#include "faults.h"
#include "formats/vcard/vcardcontact.h"
#include "testenvironment.h"
#include "vdirfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file as vdirsyncer does: a new file beside it, renamed over it.
void replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".writer.tmp");
    QFile f(temporary);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush())
        ::fsync(f.handle());
    f.close();
    ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

// The value of the other program's counter in the file's first card.
int counterIn(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf("X-COUNTER:");
    return at < 0 ? -1 : bytes.mid(at + 10, bytes.indexOf('\r', at) - at - 10).toInt();
}

QByteArray withCounter(const QByteArray& bytes, int value)
{
    const qsizetype at = bytes.indexOf("X-COUNTER:");
    const qsizetype end = bytes.indexOf('\r', at);
    QByteArray out = bytes;
    return out.replace(at + 10, end - at - 10, QByteArray::number(value));
}

QByteArray largeFile(int cards)
{
    QByteArray out;
    for (int i = 0; i < cards; ++i)
        out += VdirFixture::card(
            "uid-" + QByteArray::number(i), "Last" + QByteArray::number(i) + ";First;;;",
            {"BDAY:1970-01-0" + QByteArray::number(1 + i % 9), "NOTE:" + QByteArray(200, 'n')});
    return out;
}

constexpr int LargeFileCards = 8000;
const char* const SaveLoopVariable = "QM_VCARD_SAVE_LOOP";

// The child of killedInTheMiddleOfALargeSave: turns one flag on and off until it is killed.
int saveLoop(const QString& path)
{
    VCardAddressBook book({path});
    const ABPersonPtr p = book.recordForUniqueId(QStringLiteral("uid-5"));
    for (qint64 v = 0; p; v = 1 - v)
        if (!p->setValue(v, Active) || !book.save())
            return 1;
    return 2;
}

} // namespace

class TestVCardSaveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What saves killed before this start left beside the card files goes when the book is
    // made: files named as ours for a card file there, older than a minute; nothing else.
    void leftoversOfInterruptedSavesGoAtTheNextStart()
    {
        VdirFixture dir;
        dir.write("a.vcf", VdirFixture::card("a", "A;;;;"));
        const auto aged = [&](const char* name, int secondsAgo) {
            const QString path = dir.write(name, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ha");
            const timespec when{::time(nullptr) - secondsAgo, 0};
            const timespec times[2] = {when, when};
            ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
            return path;
        };
        const QString old = aged(".a.vcf.Ab12Cd", 120);
        const QString young = aged(".a.vcf.Cd34Ef", 5);
        const QString noCard = aged(".b.vcf.Ef56Gh", 120);
        LogCapture log;
        VCardAddressBook book({dir.path()});
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(young));
        QVERIFY(QFileInfo::exists(noCard));
        QVERIFY(log.contains(old));
        QCOMPARE(book.people().size(), 1);
    }

    // The line goes before a last value that ends in a soft break, not into it; the value
    // reads back the same, and the next save finds the flag where it is.
    void aSoftBreakDoesNotSwallowTheFlag()
    {
        VdirFixture dir;
        const QByteArray note = "NOTE;ENCODING=QUOTED-PRINTABLE:first line=0D=0A=\r\n";
        const QByteArray original =
            "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:qp\r\nN:Lee;Ann;;;\r\n" + note + "END:VCARD\r\n";
        const QString path = dir.write("qp.vcf", original);
        const auto noteOf = [](const QByteArray& bytes) {
            const VCardFile file = VCardFile::parse(bytes);
            const VCard& card = file.cards().first();
            for (const VCardLine& line : card.lines)
                if (line.isNamed("NOTE"))
                    return VCardContact::decodedText(file, card, line,
                                                     line.parameters(card.version));
            return QString();
        };
        VCardAddressBook book({dir.path()});
        const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("qp"));
        QVERIFY(ann->setValue(qint64(0), Active));
        QVERIFY(book.save());
        QByteArray expected = original;
        expected.insert(expected.indexOf("NOTE;"), "X-QUILLMERE-ACTIVE:0\r\n");
        QCOMPARE(readFile(path), expected);
        QCOMPARE(noteOf(readFile(path)), noteOf(original));
        QCOMPARE(VCardAddressBook({dir.path()})
                     .recordForUniqueId(QStringLiteral("qp"))
                     ->valueForProperty(Active),
                 QVariant(qint64(0)));
        QVERIFY(ann->setValue(qint64(1), Active));
        QVERIFY(book.save());
        expected.replace("X-QUILLMERE-ACTIVE:0", "X-QUILLMERE-ACTIVE:1");
        QCOMPARE(readFile(path), expected);
    }

    // Another program replaces the file after our last look and before our replace: its
    // version is put back and our change goes on top of it.
    void aWriterInTheLastMomentKeepsItsChange()
    {
        VdirFixture dir;
        const QString path =
            dir.write("c.vcf", VdirFixture::card("c", "Lee;Ann;;;", {"X-COUNTER:1"}));
        VCardAddressBook book({dir.path()});
        const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("c"));
        QVERIFY(ann->setValue(qint64(0), Active));
        int interventions = 0;
        {
            ScopedWriteFault writer([&](AtomicFile::Step step) {
                if (step == AtomicFile::Step::Rename && interventions < 2)
                    replaceFile(path, withCounter(readFile(path), 2 + interventions++));
                return 0;
            });
            QVERIFY(book.save());
        }
        QCOMPARE(interventions, 2);
        const QByteArray now = readFile(path);
        QCOMPARE(counterIn(now), 3);
        QVERIFY(now.contains("X-QUILLMERE-ACTIVE:0"));
        QCOMPARE(leftoversBeside(path), QStringList());
    }

    // An etag-checking writer saving all the time beside our saves never loses a change: when
    // it finds its value gone back, the value is back a moment later (we replaced its file in
    // the very moment between our last look and our swap, and put it back at once), and its
    // last value is in the file at the end. QM_CONCURRENT_SAVES sets the number of our saves
    // (docs/reliability.md gives the figure for 1,500).
    void aConcurrentWriterLosesNothing()
    {
        VdirFixture dir;
        const QString path =
            dir.write("c.vcf", VdirFixture::card("c", "Lee;Ann;;;", {"X-COUNTER:0"}));
        const int saves = qEnvironmentVariableIsSet("QM_CONCURRENT_SAVES")
                              ? qEnvironmentVariableIntValue("QM_CONCURRENT_SAVES")
                              : 150;
        std::atomic<bool> stop{false};
        std::atomic<int> lost{0}, seenBack{0}, written{0};
        std::thread writer([&] {
            int last = 0;
            while (!stop) {
                const struct stat before = VdirFixture::statOf(path);
                QByteArray bytes = readFile(path);
                if (counterIn(bytes) < last) {
                    ++seenBack;
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    if (counterIn(readFile(path)) < last)
                        ++lost;
                    continue;
                }
                // Saves only when the file is still the one it read (its etag).
                const struct stat now = VdirFixture::statOf(path);
                if (now.st_ino == before.st_ino && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
                    now.st_mtim.tv_sec == before.st_mtim.tv_sec) {
                    replaceFile(path, withCounter(bytes, last + 1));
                    written = ++last;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        VCardAddressBook book({dir.path()});
        int failed = 0;
        for (int i = 0; i < saves; ++i) {
            const ABPersonPtr ann = book.recordForUniqueId(QStringLiteral("c"));
            if (!ann->setValue(qint64(i % 2), Active) || !book.save())
                ++failed;
        }
        stop = true;
        writer.join();
        qInfo("%d saves beside %d of the other writer: %d of its changes lost, its value seen "
              "gone back for a moment %d times; %d saves gave up as the file kept changing",
              saves, written.load(), lost.load(), seenBack.load(), failed);
        QCOMPARE(lost.load(), 0);
        QCOMPARE(counterIn(readFile(path)), written.load());
        QVERIFY(written > 0);
    }

    // Every failing step of the write keeps the file and names the cause.
    void aFailingStepKeepsTheFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk on write") << int(AtomicFile::Step::Write) << ENOSPC;
        QTest::newRow("full disk on sync") << int(AtomicFile::Step::Sync) << ENOSPC;
        QTest::newRow("no new file") << int(AtomicFile::Step::Create) << EROFS;
        QTest::newRow("rename fails") << int(AtomicFile::Step::Rename) << EIO;
    }
    void aFailingStepKeepsTheFile()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        VdirFixture dir;
        const QByteArray original = VdirFixture::card("a", "Lee;Ann;;;");
        const QString path = dir.write("a.vcf", original);
        VCardAddressBook book({dir.path()});
        QVERIFY(book.recordForUniqueId(QStringLiteral("a"))->setValue(qint64(0), Active));
        LogCapture log;
        {
            ScopedWriteFault fault(AtomicFile::Step(step), error);
            QVERIFY(!book.save());
        }
        QCOMPARE(readFile(path), original);
        QCOMPARE(leftoversBeside(path), QStringList());
        QVERIFY2(log.contains(QString::fromLocal8Bit(std::strerror(error))),
                 qPrintable(log.lines().join(u'\n')));
    }

    void aRealFullDisk()
    {
        VdirFixture dir;
        const auto disk = SmallDisk::mount(dir.path("disk"), 128 * 1024);
        if (!disk)
            QSKIP("no tmpfs can be mounted here");
        const QByteArray original = VdirFixture::card("a", "Lee;Ann;;;");
        const QString path = dir.write("disk/a.vcf", original);
        VCardAddressBook book({disk->path()});
        QVERIFY(disk->fill());
        QVERIFY(book.recordForUniqueId(QStringLiteral("a"))->setValue(qint64(0), Active));
        LogCapture log;
        QVERIFY(!book.save());
        QCOMPARE(readFile(path), original);
        QVERIFY(log.contains(QStringLiteral("No space left on device")));
    }

    void aFolderInPlaceOfTheFile()
    {
        VdirFixture dir;
        const QString path = dir.write("a.vcf", VdirFixture::card("a", "Lee;Ann;;;"));
        VCardAddressBook book({dir.path()});
        QVERIFY(book.recordForUniqueId(QStringLiteral("a"))->setValue(qint64(0), Active));
        QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        dir.write("a.vcf/inside", "kept");
        LogCapture log;
        QVERIFY(!book.save());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(dir.read("a.vcf/inside"), QByteArray("kept"));
        QVERIFY(log.contains(QStringLiteral("not written")));
    }

    void modeAndOwnerAreKept()
    {
        VdirFixture dir;
        const QString path = dir.write("a.vcf", VdirFixture::card("a", "Lee;Ann;;;"), 0640);
        const bool root = ::geteuid() == 0;
        if (root)
            QVERIFY(::chown(QFile::encodeName(path).constData(), 4321, 4322) == 0);
        VCardAddressBook book({dir.path()});
        QVERIFY(book.recordForUniqueId(QStringLiteral("a"))->setValue(qint64(0), Active));
        QVERIFY(book.save());
        const struct stat st = VdirFixture::statOf(path);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
        QVERIFY(readFile(path).contains("X-QUILLMERE-ACTIVE:0"));
    }

    // Killed at any moment of a large save, the file is one of its versions, byte for byte.
    void killedInTheMiddleOfALargeSave()
    {
        VdirFixture dir;
        const QByteArray original = largeFile(LargeFileCards);
        const QString path = dir.write("big.vcf", original);
        QSet<QByteArray> versions{original};
        {
            const QString copy = dir.write("copy/big.vcf", original);
            VCardAddressBook book({copy});
            const ABPersonPtr p = book.recordForUniqueId(QStringLiteral("uid-5"));
            for (qint64 v : {0, 1}) {
                QVERIFY(p->setValue(v, Active) && book.save());
                versions.insert(readFile(copy));
            }
        }
        QCOMPARE(versions.size(), 3);
        for (int round = 0; round < 3; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(SaveLoopVariable), path);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            QTest::qWait(400 + QRandomGenerator::global()->bounded(800));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QByteArray now = readFile(path);
            QVERIFY2(versions.contains(now), qPrintable(QString::number(now.size())));
            VCardAddressBook reader({path});
            QCOMPARE(reader.people().size(), LargeFileCards);
            QVERIFY(reader.readProblems().isEmpty());
            for (const QString& left : leftoversBeside(path))
                QVERIFY(QFile::remove(dir.path(left)));
        }
    }

    // A location that is a named pipe or a device, and a pipe among the cards of a folder, are
    // looked at without being opened and named among the read problems.
    void aPipeOrDeviceIsReported()
    {
        VdirFixture dir;
        const QString pipe = dir.path("pipe.vcf");
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        dir.write("cards/a.vcf", VdirFixture::card("a", "Lee;Ann;;;"));
        const QString inner = dir.path("cards/b.vcf");
        QVERIFY(::mkfifo(QFile::encodeName(inner).constData(), 0600) == 0);
        LogCapture log;
        VCardAddressBook book({pipe, QStringLiteral("/dev/null"), dir.path("cards")});
        QCOMPARE(book.people().size(), 1);
        const QString problems = book.readProblems().join(u'\n');
        QVERIFY2(problems.contains(pipe) && problems.contains(QStringLiteral("/dev/null")) &&
                     problems.contains(inner + QStringLiteral("': is not a regular file")),
                 qPrintable(problems));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(SaveLoopVariable))
        return saveLoop(qEnvironmentVariable(SaveLoopVariable));
    TestVCardSaveFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_vcardsavefaults.moc"
