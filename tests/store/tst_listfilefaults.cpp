// Faults while the list file is saved: a full disk (found by the write, the sync or the
// rename, through the seam, and on a real small disk where one can be mounted), a read-only
// folder or file, a folder where the file was, the file's mode and owner, and a kill in the
// middle of a large save. In every case the old file stays byte for byte and the failure is
// reported with its cause.

#include "faults.h"
#include "model/birthday.h"
#include "scripteddialogs.h"
#include "settings/settingskeys.h"
#include "store/listfilecoding.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each entry depends just on its index, so two calls with the same arguments give equal lists;
// that lets a test build the list again and compare its encoded bytes with a file. `first` names
// entry 0 alone. Entry 13, for example, is "Person 13", born in 1963 (1950 + 13), month 2 (1 + 13
// % 12), day 14 (1 + 13 % 28).
QMEventList birthdays(int count, const QString& first = QStringLiteral("Ada"))
{
    // A fixed UTC calendar keeps the dates the same whatever the machine's time zone. The day
    // stays within 1 to 28, so it exists in February too.
    const Calendar gmt = Calendar::gregorian(QTimeZone::utc());
    QMEventList list;
    for (int i = 0; i < count; ++i)
        list.append(Birthday::birthdayWithName(
            i == 0 ? first : QStringLiteral("Person %1").arg(i),
            DateComponents(1950 + i % 60, 1 + i % 12, 1 + i % 28, gmt), true, false));
    return list;
}

// Gives the bytes a saved file is expected to hold. The downcast is unchecked, so the list may
// hold nothing but Birthday objects, as birthdays() builds them.
QByteArray encoded(const QMEventList& events)
{
    ListFileCoding::BirthdayList list;
    for (const QMEventPtr& e : events)
        list.append(std::static_pointer_cast<Birthday>(e));
    return ListFileCoding::encode(list);
}

// A file that can't be opened gives an empty array, the same as an empty file. Comparing with
// bytes taken from a good save therefore also fails if the file has vanished.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The child of killedInTheMiddleOfALargeSave: saves two versions of a large list in turn
// until it is killed.
constexpr int LargeList = 20000;
// Carries the path of the file to save into the child process; main() takes its presence as the
// order to run saveLoop() instead of the tests.
const char* const SaveLoopVariable = "QM_LIST_SAVE_LOOP";

// Returns only when a save fails, with 1; otherwise it runs until the signal comes. The parent can
// tell the two apart, since a return is a normal exit and a kill is not.
int saveLoop(const QString& path)
{
    ScopedSettings settings;
    QMEvents store(false, QMEvents::Parts{settings.store(), testHub()});
    // Both lists are built before the loop, so the time in the loop goes to setting and saving
    // them, where the kill is meant to land.
    const QMEventList a = birthdays(LargeList, QStringLiteral("Version A"));
    const QMEventList b = birthdays(LargeList, QStringLiteral("Version B"));
    // Starts with B because the parent has already put version A in the file, so the first save
    // changes its bytes.
    for (bool useB = true;; useB = !useB) {
        store.setEvents(useB ? b : a);
        if (!store.saveFilename(path))
            return 1;
    }
}

} // namespace

// Most tests follow one pattern: save a good list, note its bytes, make the next save of a
// different list fail, then compare. The members are the surroundings of a single test; the stores
// are locals of the test functions and so are gone before cleanup() releases what they were given.
class TestListFileFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedSettings> m_settings;
    // Stores receive this as a plain pointer, so it has to outlive them.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Valid only between init() and cleanup(), while the temporary folder exists.
    QString path(const QString& name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // files or settings left by the one before.
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_settings->store().setBool(true, Keys::IgnoreAddressBook);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // A failed QVERIFY returns from the test at once and can leave the folder read-only.
        // Without write permission its entries could not be deleted when the temporary folder is
        // removed.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
        m_dialogs.reset();
        m_settings.reset();
    }

    // Every step of the write is checked: the list stays as it was and the error names the
    // cause, never "Unknown error".
    void aFailingStepKeepsTheOldFile_data()
    {
        // `error` is the errno to inject at `step`; `code` is the error the caller should get for
        // it, and `cause` the system's own text for that errno.
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("cause");
        // Shared by ENOSPC and EDQUOT: both report the out-of-space code, and just the cause text
        // tells a full disk from a used-up quota.
        const qint64 full = CocoaError::FileWriteOutOfSpace;
        QTest::newRow("full disk on write") << int(AtomicFile::Step::Write) << ENOSPC << full
                                            << QStringLiteral("No space left on device");
        QTest::newRow("full disk on sync") << int(AtomicFile::Step::Sync) << ENOSPC << full
                                           << QStringLiteral("No space left on device");
        QTest::newRow("quota on write") << int(AtomicFile::Step::Write) << EDQUOT << full
                                        << QStringLiteral("Disk quota exceeded");
        QTest::newRow("no new file")
            << int(AtomicFile::Step::Create) << EROFS << qint64(CocoaError::FileWriteNoPermission)
            << QStringLiteral("Read-only file system");
        // An errno without a more specific code still has to carry its cause in the detail.
        QTest::newRow("rename fails")
            << int(AtomicFile::Step::Rename) << EIO << qint64(CocoaError::FileWriteUnknown)
            << QStringLiteral("Input/output error");
    }
    void aFailingStepKeepsTheOldFile()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(qint64, code);
        QFETCH(QString, cause);
        const QString file = path(QStringLiteral("Quillmere.birthdays"));
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>(),
                                              m_dialogs.get()});
        store.setEvents(birthdays(20));
        QVERIFY(store.saveFilename(file));
        const QByteArray before = readAll(file);
        // One entry more than the saved list, so a write that got through would show as different
        // bytes.
        store.setEvents(birthdays(21));
        LogCapture log;
        QMError e;
        {
            // The inner block limits the fault to this one save; the reads that follow run after
            // it has been taken away.
            ScopedWriteFault fault(AtomicFile::Step(step), error);
            QVERIFY(!store.saveFilename(file, &e));
        }
        QCOMPARE(readAll(file), before);
        // The unfinished new file must be gone as well, not just the old one intact.
        QCOMPARE(leftoversBeside(file), QStringList());
        QCOMPARE(e.code, code);
        QVERIFY2(e.detail.contains(cause), qPrintable(e.detail));
        QVERIFY(!e.localizedDescription.contains(QStringLiteral("Unknown error")));
        QVERIFY(log.contains(cause));
    }

    // The defect as it was found: a small list onto a disk that is really full. Needs a tmpfs
    // (root where mounting is allowed); the seam above covers the rest.
    void aRealFullDisk()
    {
        // A disk of 256 KiB (262,144 bytes) holds the first save and can be filled quickly.
        const auto disk = SmallDisk::mount(path(QStringLiteral("disk")), 256 * 1024);
        if (!disk)
            QSKIP("no tmpfs can be mounted here");
        const QString file = disk->path() + QStringLiteral("/Quillmere.birthdays");
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>(),
                                              m_dialogs.get()});
        store.setEvents(birthdays(20));
        QVERIFY(store.saveFilename(file));
        const QByteArray before = readAll(file);
        // Filled only after the first save, since that one needs room to succeed.
        QVERIFY(disk->fill());
        store.setEvents(birthdays(21));
        QMError e;
        QVERIFY(!store.saveFilename(file, &e));
        QCOMPARE(readAll(file), before);
        QCOMPARE(e.code, qint64(CocoaError::FileWriteOutOfSpace));
        QVERIFY(e.localizedDescription.contains(QStringLiteral("disk is full")));

        // A file that could not be read is kept aside first; on a full disk too.
        const QByteArray junk("not a list file");
        // Makes room again, because the junk file has to be written in full before the disk is
        // filled a second time.
        QFile::remove(disk->path() + QStringLiteral("/filler"));
        QFile j(disk->path() + QStringLiteral("/junk.birthdays"));
        QVERIFY(j.open(QIODevice::WriteOnly) && j.write(junk) == junk.size());
        j.close();
        // This failed read has to come before the save and on the same store: it is what makes the
        // file one that could not be read.
        QVERIFY(!store.openFilename(j.fileName(), false));
        QVERIFY(disk->fill());
        QVERIFY(!store.saveFilename(j.fileName()));
        QCOMPARE(readAll(j.fileName()), junk);
        // Unlike in the other tests one leftover is expected here: the copy kept aside, with the
        // junk bytes, while the original also stays unchanged.
        const QStringList kept = leftoversBeside(j.fileName());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(disk->path() + u'/' + kept.first()), junk);
    }

    // What cannot be replaced is left alone, even by root, with the cause.
    void whatCannotBeReplaced_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("read-only folder") << QStringLiteral("folder");
        QTest::newRow("read-only file") << QStringLiteral("file");
        QTest::newRow("a folder in its place") << QStringLiteral("replaced");
    }
    void whatCannotBeReplaced()
    {
        QFETCH(QString, situation);
        const QString file = path(QStringLiteral("Quillmere.birthdays"));
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>(),
                                              m_dialogs.get()});
        store.setEvents(birthdays(3));
        QVERIFY(store.saveFilename(file));
        const QByteArray before = readAll(file);
        // Without write permission no entry can be created or renamed in the folder, though the
        // file can still be reached and read. Mode bits alone do not stop root.
        if (situation == u"folder")
            QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        // A rename over a file needs write permission on the folder, not on the file, so the
        // system's rename would not refuse this case by itself.
        if (situation == u"file")
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        if (situation == u"replaced")
            QVERIFY(QFile::remove(file) && QDir().mkdir(file));
        store.setEvents(birthdays(4));
        QMError e;
        LogCapture log;
        QVERIFY(!store.saveFilename(file, &e));
        // The three situations fail for different reasons, so no fixed code or text is expected,
        // just some cause that also reaches the log.
        QVERIFY(!e.detail.isEmpty());
        QVERIFY(log.contains(e.detail));
        // The old bytes were removed by the setup in this case, so what must survive is the
        // folder.
        if (situation == u"replaced")
            QVERIFY(QFileInfo(file).isDir());
        else
            QCOMPARE(readAll(file), before);
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(leftoversBeside(file), QStringList());
    }

    // The save puts a new file in the old one's place, and a new file would have its own default
    // mode and owner. Both are changed after the first save, so the second can only match by
    // taking them over from the file it replaces.
    void modeAndOwnerAreKept()
    {
        const QString file = path(QStringLiteral("Quillmere.birthdays"));
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>(),
                                              m_dialogs.get()});
        store.setEvents(birthdays(3));
        QVERIFY(store.saveFilename(file));
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
        // Giving a file to another user takes root, so the owner is checked only then. The two ids
        // differ, which would show a user and group mixed up.
        const bool root = ::geteuid() == 0;
        if (root)
            QVERIFY(::chown(QFile::encodeName(file).constData(), 4321, 4322) == 0);
        store.setEvents(birthdays(4));
        QVERIFY(store.saveFilename(file));
        struct stat st
        {
        };
        QVERIFY(::stat(QFile::encodeName(file).constData(), &st) == 0);
        // st_mode also holds the file type: a regular file with this mode reads 0100640, and the
        // mask leaves 0640.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        if (root) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
        // Shows that the second save really wrote; an untouched file would keep its mode and owner
        // too.
        QCOMPARE(readAll(file), encoded(birthdays(4)));
    }

    // Names built to break things are kept as they are through a save and a read.
    void hostileNamesAreKept_data()
    {
        QTest::addColumn<QString>("name");
        // QStringLiteral takes its length from the literal, so the U+0000 after "A" does not end
        // the name.
        QTest::newRow("control characters") << QStringLiteral("A\u0000B\u0001\tC\r\nD\u001b[31m");
        QTest::newRow("bidirectional overrides")
            << QStringLiteral("\u202Egnp.exe\u202C \u2066Ada\u2069 \u200F");
        QTest::newRow("10,000 characters") << QString(10000, u'\u00e9');
    }
    void hostileNamesAreKept()
    {
        QFETCH(QString, name);
        const QString file = path(QStringLiteral("Quillmere.birthdays"));
        QMEvents store(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>(),
                                              m_dialogs.get()});
        QMEventList list = birthdays(2);
        // The cast pointer shares the object in the list, so this renames the entry itself. It is
        // the last one, after an ordinary name.
        std::static_pointer_cast<Birthday>(list.at(1))->setName(name);
        store.setEvents(list);
        QVERIFY(store.saveFilename(file));
        // A second store, so the name compared below comes from the file and not from the first
        // store's memory.
        QMEvents reader(false, QMEvents::Parts{m_settings->store(), testHub(),
                                               std::make_shared<EmptyAddressBookEventSource>(),
                                               m_dialogs.get()});
        QVERIFY(reader.openFilename(file, false));
        QCOMPARE(reader.count(), 2);
        QCOMPARE(reader.events().at(1)->name(), name);
    }

    // Killed at any moment of a large save, the file is the old version or the new one, byte
    // for byte, and reads.
    void killedInTheMiddleOfALargeSave()
    {
        const QString file = path(QStringLiteral("Quillmere.birthdays"));
        const QByteArray a = encoded(birthdays(LargeList, QStringLiteral("Version A")));
        const QByteArray b = encoded(birthdays(LargeList, QStringLiteral("Version B")));
        // Written directly, so a child killed before its first save is done still leaves a
        // complete version to find.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(a) == a.size());
        f.close();
        for (int round = 0; round < 3; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Without this variable the child, which is this same program, would run the tests
            // itself.
            env.insert(QString::fromLatin1(SaveLoopVariable), file);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForStarted());
            // Waits 300 to 1199 ms, chosen anew each round, so the kills fall at different points
            // of the loop.
            QTest::qWait(300 + QRandomGenerator::global()->bounded(900));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            // Proves that the signal ended the child; one whose save had failed would have
            // returned 1 and counted as a normal exit.
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            const QByteArray now = readAll(file);
            QVERIFY2(now == a || now == b,
                     qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
            // Both versions hold LargeList entries, so the count is right whichever one the kill
            // left behind.
            QMEvents reader(false, QMEvents::Parts{m_settings->store(), testHub(),
                                                   std::make_shared<EmptyAddressBookEventSource>(),
                                                   m_dialogs.get()});
            QVERIFY(reader.openFilename(file, false));
            QCOMPARE(reader.count(), LargeList);
            // A kill leaves the new file of that moment beside the list; it is never read.
            for (const QString& left : leftoversBeside(file))
                QVERIFY(QFile::remove(path(left)));
        }
    }
};

// Written out instead of using Qt Test's macro because the program has two roles, and the variable
// must be looked at before any test starts.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(SaveLoopVariable)) {
        QCoreApplication app(argc, argv);
        return saveLoop(qEnvironmentVariable(SaveLoopVariable));
    }
    // The application object must exist before the tests run: applicationFilePath() and the child
    // process rely on it.
    QCoreApplication app(argc, argv);
    TestListFileFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listfilefaults.moc"
