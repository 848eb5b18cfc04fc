/*
 * Checks a settings store that lays the values of an INI-style file over registered defaults: what
 * reads return, what reaches the disk, what is signalled and what is logged. Several tests write
 * through one store, let it go out of scope and then open a second store or the raw file on the
 * same path, so a value held in memory cannot pass for a saved one. Others write the file by hand
 * first, standing in for text that a user typed, and compare its bytes afterwards or count the log
 * lines.
 */
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>
#include <sys/stat.h>

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // QtTest runs the slots on one object, so the tests and their data rows share this directory,
    // and it goes away with that object.
    QTemporaryDir m_dir;
    int m_counter = 0;
    // Numbers the files s1.conf, s2.conf and so on, so a data row cannot find what an earlier row
    // stored. This makes just the name; the file is absent until a store or a QFile creates it.
    QString freshPath() { return m_dir.filePath(QStringLiteral("s%1.conf").arg(++m_counter)); }

private Q_SLOTS:
    void registeredDefaultsAreReadButNotWritten()
    {
        const QString path = freshPath();
        {
            SettingsStore store(path);
            store.registerDefaults({{QStringLiteral("AnnounceDays"), 10},
                                    {QStringLiteral("AnnounceColumns"),
                                     QStringList{QStringLiteral("%n"), QStringLiteral("%N")}}});
            QCOMPARE(store.integerForKey(QStringLiteral("AnnounceDays")), 10);
            QCOMPARE(store.stringArrayForKey(QStringLiteral("AnnounceColumns")),
                     (QStringList{QStringLiteral("%n"), QStringLiteral("%N")}));
            QVERIFY(!store.hasStoredValue(QStringLiteral("AnnounceDays")));
            // Having nothing to save counts as success: synchronize() returns true although no
            // file results.
            QVERIFY(store.synchronize());
        }
        // Checked after the block so that the destructor is covered too: neither it nor
        // synchronize() may create a file for mere defaults.
        QVERIFY(!QFile::exists(path));
    }

    void storedValueWinsAndSurvivesReopen()
    {
        const QString path = freshPath();
        // A plainer date text would lose the milliseconds and the 3600-second offset; both come
        // back in the raw file check below as ".123+01:00".
        const QDateTime moment(QDate(2024, 3, 14), QTime(23, 59, 58, 123),
                               QTimeZone(3600));
        {
            SettingsStore store(path);
            store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
            store.setInteger(3, QStringLiteral("AnnounceDays"));
            store.setDate(moment, QStringLiteral("LastLaunch"));
            // The length of 12 counts the zero byte, 0x01, nine characters of path and 0xff.
            // Without it QByteArray would stop at the leading zero and be empty.
            store.setObject(QByteArray("\x00\x01/home/ann\xff", 12), QStringLiteral("Blob"));
            // The comma inside the first element must not split it: two elements go in and two
            // must come back, not three.
            store.setObject(QStringList{QStringLiteral("%n, %N"), QStringLiteral("x")},
                            QStringLiteral("AnnounceColumns"));
            store.setObject(QStringList{QStringLiteral("only")}, QStringLiteral("One"));
            store.setObject(QStringList(), QStringLiteral("AnnounceColumns2"));
            QVERIFY(store.synchronize());
        }
        SettingsStore store(path);
        // Defaults belong to the store object and not to the file, so they are registered again;
        // the stored 3 must win over the 10.
        store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
        QCOMPARE(store.integerForKey(QStringLiteral("AnnounceDays")), 3);
        const QDateTime read = store.dateForKey(QStringLiteral("LastLaunch"));
        QCOMPARE(read, moment);
        // QDateTime equality compares instants, so 22:59:58.123 UTC would also pass the comparison
        // above. The offset needs a check of its own.
        QCOMPARE(read.offsetFromUtc(), 3600);
        QCOMPARE(store.dataForKey(QStringLiteral("Blob")), QByteArray("\x00\x01/home/ann\xff", 12));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("AnnounceColumns")),
                 (QStringList{QStringLiteral("%n, %N"), QStringLiteral("x")}));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("One")), QStringList{QStringLiteral("only")});
        // An empty list stays an empty list; it must not fall back to a registered default.
        store.registerDefaults({{QStringLiteral("AnnounceColumns2"), QStringList{QStringLiteral("%n")}}});
        QVERIFY(store.hasStoredValue(QStringLiteral("AnnounceColumns2")));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("AnnounceColumns2")), QStringList());

        // Reading the raw text pins the file format, which a round trip through the store would
        // not notice changing.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY2(text.contains("LastLaunch=2024-03-14T23:59:58.123+01:00"), text.constData());
        QVERIFY(text.contains("[General]"));
    }

    void booleanReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("bool true") << QVariant(true) << true;
        QTest::newRow("bool false") << QVariant(false) << false;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("two") << QVariant(2) << true;
        QTest::newRow("minus one") << QVariant(-1) << true;
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("text false") << QVariant(QStringLiteral("false")) << false;
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("text 7") << QVariant(QStringLiteral("7")) << true;
        // 0.5 is not zero and so reads as true; cutting it to an integer first would give 0 and
        // false.
        QTest::newRow("real 0.5") << QVariant(0.5) << true;
        // This test registers no default for the key, so text that is not understood ends up as
        // false.
        QTest::newRow("junk") << QVariant(QStringLiteral("yes please")) << false;
    }

    void booleanReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        const QString path = freshPath();
        {
            SettingsStore store(path);
            store.setObject(stored, QStringLiteral("Flag"));
            QCOMPARE(store.boolForKey(QStringLiteral("Flag")), expected);
            QVERIFY(store.synchronize());
        }
        // Read back from the file, where every scalar returns as text.
        SettingsStore reopened(path);
        QCOMPARE(reopened.boolForKey(QStringLiteral("Flag")), expected);
    }

    // With neither a stored value nor a default, each typed read gives its own empty form instead
    // of failing: an invalid variant, 0, false, a null byte array and an invalid date.
    void absentKeysReadAsNothing()
    {
        SettingsStore store(freshPath());
        QVERIFY(!store.objectForKey(QStringLiteral("Missing")).isValid());
        QCOMPARE(store.integerForKey(QStringLiteral("Missing")), 0);
        QCOMPARE(store.boolForKey(QStringLiteral("Missing")), false);
        QVERIFY(store.dataForKey(QStringLiteral("Missing")).isNull());
        QVERIFY(!store.dateForKey(QStringLiteral("Missing")).isValid());
    }

    void changeSignalCarriesKeyOnRealChangesOnly()
    {
        SettingsStore store(freshPath());
        store.registerDefaults({{QStringLiteral("IgnoreAddressBook"), 0}});
        QSignalSpy spy(&store, &SettingsStore::valueChanged);
        store.setBool(true, QStringLiteral("IgnoreAddressBook"));
        store.setBool(true, QStringLiteral("IgnoreAddressBook"));
        store.setBool(false, QStringLiteral("IgnoreAddressBook"));
        store.removeObject(QStringLiteral("IgnoreAddressBook"));
        store.removeObject(QStringLiteral("IgnoreAddressBook"));
        // Five calls give three signals: absent to true, true to false, false to absent. The
        // repeated true and the second removal change nothing. The first removal counts although
        // the key reads as false before and after it, because the stored value itself went away.
        QCOMPARE(spy.count(), 3);
        for (const auto& args : spy)
            QCOMPARE(args.at(0).toString(), QStringLiteral("IgnoreAddressBook"));
        // After removal the registered default shows through again.
        QCOMPARE(store.boolForKey(QStringLiteral("IgnoreAddressBook")), false);
        QVERIFY(!store.hasStoredValue(QStringLiteral("IgnoreAddressBook")));
    }

    void booleansAndIntegersHoldingText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<bool>("logged");
        // Registered defaults below: true for the boolean, 10 for the integer.
        QTest::newRow("yes") << "yes" << true << qint64(10) << true;
        // The default is true, so a false here can come only from understanding the word itself.
        QTest::newRow("NO") << "NO" << false << qint64(10) << true;
        QTest::newRow("On") << "On" << true << qint64(10) << true;
        QTest::newRow("off") << "off" << false << qint64(10) << true;
        // "true" is accepted as the integer 1, so it is not of the wrong kind and nothing is
        // logged.
        QTest::newRow("true") << "true" << true << qint64(1) << false;
        QTest::newRow("0") << "0" << false << qint64(0) << false;
        QTest::newRow("7") << "7" << true << qint64(7) << false;
        QTest::newRow("text") << "plenty" << true << qint64(10) << true;
    }

    // A value of the wrong kind reads as the registered default and is logged once.
    void booleansAndIntegersHoldingText()
    {
        QFETCH(QString, stored);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(bool, logged);
        const QString path = freshPath();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The same text goes under both keys, so one row tests it as a boolean and as an
            // integer.
            f.write("[General]\nFlag=" + stored.toUtf8() + "\nDays=" + stored.toUtf8() + "\n");
        }
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("Flag"), 1}, {QStringLiteral("Days"), 10}});
        LogCapture log;
        QCOMPARE(store.boolForKey(QStringLiteral("Flag")), asBool);
        QCOMPARE(store.integerForKey(QStringLiteral("Days")), asInteger);
        // The repeated reads test the log-once rule: the value must stay the same without a second
        // line for "Days".
        QCOMPARE(store.integerForKey(QStringLiteral("Days")), asInteger);
        QCOMPARE(store.boolForKey(QStringLiteral("Flag")), asBool);
        const QStringList lines = log.lines().filter(QStringLiteral("using its default"));
        if (!logged) {
            QVERIFY(lines.isEmpty());
        } else {
            QVERIFY(lines.filter(QStringLiteral("\"Days\"")).size() == 1);
            QVERIFY(lines.filter(QStringLiteral("'") + stored + QStringLiteral("'")).size() >= 1);
        }
    }

    void integersOutsideTheirRange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("read");
        QTest::addColumn<bool>("logged");
        // Registered range below: 0 to 365, default 10.
        QTest::newRow("below") << "-5" << qint64(0) << true;
        QTest::newRow("above") << "9999" << qint64(365) << true;
        // The upper bound belongs to the range, so 365 is neither changed nor logged.
        QTest::newRow("edge") << "365" << qint64(365) << false;
        QTest::newRow("inside") << "7" << qint64(7) << false;
        // This reads as the default 10. The test counts just the lines containing "outside", so
        // false here says that no range message appears.
        QTest::newRow("not a number") << "many" << qint64(10) << false;
    }

    // An integer outside its range reads clamped into it, logged once however often it is
    // read; the file keeps what the user wrote.
    void integersOutsideTheirRange()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, read);
        QFETCH(bool, logged);
        const QString path = freshPath();
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[General]\nDays=" + stored.toUtf8() + "\nOther=-5\n");
        }
        // Taken before the store opens the path, so the comparison at the end covers what the
        // store does from its construction on.
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("Days"), 10}, {QStringLiteral("Other"), 1}});
        store.registerRanges({{QStringLiteral("Days"), {0, 365}}});
        LogCapture log;
        QCOMPARE(store.integerForKey(QStringLiteral("Days")), read);
        QCOMPARE(store.integerForKey(QStringLiteral("Days")), read);
        QCOMPARE(store.integerForKey(QStringLiteral("Other")), qint64(-5)); // no range, as stored
        QCOMPARE(log.lines().filter(QStringLiteral("outside")).size(), logged ? 1 : 0);
        // If clamping had changed the stored value, this would carry it into the file and the
        // comparison below would fail.
        QVERIFY(store.synchronize());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A file that is there but cannot be used is never written over: the store works on the
    // defaults, and only a change the user makes moves the file aside, keeping every byte.
    void anUnusableFileIsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("not UTF-8") << "latin1";
        QTest::newRow("no permission") << "unreadable";
        QTest::newRow("a folder") << "folder";
    }

    void anUnusableFileIsKept()
    {
        QFETCH(QString, kind);
        // Root can read a file whatever its mode, so mode 0 would not make it unreadable. Unless
        // that override can be dropped, the row is skipped.
        if (kind == "unreadable" && !dropPermissionOverride())
            QSKIP("only root is available and its override of permissions could not be given up");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quillmere.conf"));
        QByteArray original = QByteArray("\x00\x01\x02garbage\xff", 11);
        // The byte 0xf6 cannot occur in UTF-8. The rest is well formed and says 3, so the 10
        // expected below shows that the file is rejected as a whole.
        if (kind == "latin1")
            original = "[General]\nAnnounceDays=3\nName=J\xf6rg\n";
        if (kind == "unreadable")
            original = "[General]\nAnnounceDays=3\n";
        if (kind == "folder") {
            // The inner folder is a marker: finding it under the new name later shows that the
            // folder was moved with its contents.
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
            f.close();
            if (kind == "unreadable")
                ::chmod(QFile::encodeName(path).constData(), 0);
        }
        // The fixed time decides both the LastLaunch value and the suffix of the file moved aside.
        ScopedClock clock(QDateTime(QDate(2024, 3, 14), QTime(9, 30, 0), QTimeZone::utc()));
        {
            LogCapture log;
            SettingsStore store(path);
            store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
            QVERIFY(!store.readProblem().isEmpty());
            QVERIFY(log.contains(path));
            QCOMPARE(store.integerForKey(QStringLiteral("AnnounceDays")), 10);
            // Bookkeeping stays in memory; the file is not touched.
            store.setDate(Clock::now(), QStringLiteral("LastLaunch"));
            QCOMPARE(store.dateForKey(QStringLiteral("LastLaunch")), Clock::now());
            // Leaving the unusable file alone is not reported as a failure to save.
            QVERIFY(store.synchronize());
        }
        ::chmod(QFile::encodeName(path).constData(), kind == "folder" ? 0755 : 0644);
        if (kind == "folder") {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), original);
        }
        // One entry means that nothing has been moved aside or newly written yet.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

        // The user changes a setting: the file is kept beside, a fresh one written.
        if (kind == "unreadable")
            ::chmod(QFile::encodeName(path).constData(), 0);
        {
            SettingsStore store(path);
            store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
            // The date alone moves nothing, as shown above; the integer after it does. Both must
            // then be in the fresh file, including the date that was held in memory until then.
            store.setDate(Clock::now(), QStringLiteral("LastLaunch"));
            store.setInteger(5, QStringLiteral("AnnounceDays"));
            QVERIFY(store.synchronize());
        }
        // The clock's 14 March 2024, 09:30:00 becomes "20240314-093000".
        const QString kept = path + QStringLiteral(".unreadable-20240314-093000");
        ::chmod(QFile::encodeName(kept).constData(), kind == "folder" ? 0755 : 0644);
        if (kind == "folder") {
            QVERIFY(QFileInfo(kept + QStringLiteral("/inside")).isDir());
        } else {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), original);
        }
        SettingsStore again(path);
        QVERIFY(again.readProblem().isEmpty());
        QCOMPARE(again.integerForKey(QStringLiteral("AnnounceDays")), 5);
        QCOMPARE(again.dateForKey(QStringLiteral("LastLaunch")), Clock::now());
    }

    void unwritableFileReportsFailure()
    {
        // Nothing can be created under /proc, even by root, so the write fails for whichever user
        // runs the test.
        SettingsStore store(QStringLiteral("/proc/quillmere-cannot-write/Quillmere.conf"));
        store.setInteger(1, QStringLiteral("AnnounceDays"));
        // Must come before synchronize(). QtTest fails a test when an announced message does not
        // arrive, so this also checks that the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not write")));
        QVERIFY(!store.synchronize());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
