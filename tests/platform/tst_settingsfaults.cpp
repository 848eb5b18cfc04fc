// The settings file when its write fails (a write cut short, a full disk) and when it holds
// values of the wrong type: the file on disk stays as it was, the failure is reported, and
// every typed read gives a plain value.

#include "faults.h"
#include "platform/settingsstore.h"
#include "settings/archiving.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// While it lives, a write of this process that would make a file longer than `bytes` is cut
// short: the system takes the bytes up to the limit and refuses the rest.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class TestSettingsFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A disk already full takes no byte of the file: plain QSettings reports that too. Needs a
    // tmpfs.
    void aFullDiskKeepsTheFile()
    {
        QTemporaryDir dir;
        const auto disk = SmallDisk::mount(dir.filePath(QStringLiteral("disk")), 64 * 1024);
        if (!disk)
            QSKIP("no tmpfs can be mounted here");
        const QString path = disk->path() + QStringLiteral("/Quillmere.conf");
        {
            SettingsStore store(path);
            store.setInteger(14, QStringLiteral("AnnounceDays"));
            QVERIFY(store.synchronize());
        }
        const QByteArray before = readAll(path);
        QVERIFY(before.contains("AnnounceDays=14"));
        QVERIFY(disk->fill());
        SettingsStore store(path);
        store.setObject(QStringList{QStringLiteral("%n"), QStringLiteral("%N")},
                        QStringLiteral("AnnounceColumns"));
        QVERIFY(!store.synchronize());
        QCOMPARE(readAll(path), before);
    }

    // Why the settings do not use plain QSettings' format: a write cut short is not reported
    // and leaves a cut file. Skipped once a Qt reports it (then the checked format may go).
    void plainQSettingsMissesAShortWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
        {
            QSettings plain(path, QSettings::IniFormat);
            plain.setValue(QStringLiteral("AnnounceDays"), 14);
            plain.sync();
            QCOMPARE(plain.status(), QSettings::NoError);
        }
        const QByteArray before = readAll(path);
        QSettings plain(path, QSettings::IniFormat);
        plain.setValue(QStringLiteral("AnnounceColumns"), QString(4096, u'x'));
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.isActive());
            plain.sync();
        }
        if (plain.status() != QSettings::NoError && readAll(path) == before)
            QSKIP("this Qt reports a short write of QSettings");
        QCOMPARE(plain.status(), QSettings::NoError);
        QCOMPARE(readAll(path).size(), 1024);
        QVERIFY(!readAll(path).contains("AnnounceDays=14"));
    }

    // The same short write through the store: reported, and the old file stays.
    void aShortWriteIsReportedAndKeepsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
        {
            SettingsStore store(path);
            store.setInteger(14, QStringLiteral("AnnounceDays"));
            QVERIFY(store.synchronize());
        }
        const QByteArray before = readAll(path);
        SettingsStore store(path);
        store.setObject(QString(4096, u'x'), QStringLiteral("AnnounceColumns"));
        bool written = true;
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.isActive());
            written = store.synchronize();
        }
        QVERIFY(!written);
        QCOMPARE(readAll(path), before);
    }

    // Values another program (or a hand) put there in the wrong type read as plain values,
    // and reading them changes nothing on disk.
    void valuesOfTheWrongType()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
        const QByteArray text = "[General]\n"
                                "AnnounceDays=many\n"
                                "AnnounceColumns=@Variant(garbage)\n"
                                "IgnoreAddressBook=perhaps\n"
                                "LastLaunch=yesterday\n"
                                "BirthdayListAlias=12\n"
                                "AddressBookLocations=@ByteArray(\\x1)\n"
                                "HDStyleTodayFont=not a font\n"
                                "WindowAlpha=1e400\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
        f.close();
        SettingsStore store(path);
        QCOMPARE(store.integerForKey(QStringLiteral("AnnounceDays")), qint64(0));
        (void)store.stringArrayForKey(QStringLiteral("AnnounceColumns"));
        QCOMPARE(store.boolForKey(QStringLiteral("IgnoreAddressBook")), false);
        QVERIFY(!store.dateForKey(QStringLiteral("LastLaunch")).isValid());
        QVERIFY(store.dataForKey(QStringLiteral("BirthdayListAlias")).isEmpty());
        (void)store.stringArrayForKey(QStringLiteral("AddressBookLocations"));
        QString why;
        QVERIFY(
            !Archiving::unarchivedObject(store.dataForKey(QStringLiteral("HDStyleTodayFont")), &why)
                 .has_value());
        (void)store.integerForKey(QStringLiteral("WindowAlpha"));
        QVERIFY(store.synchronize());
        QCOMPARE(readAll(path), text);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
