#include "platform/settingsstore.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_counter = 0;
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
            QVERIFY(store.synchronize());
        }
        QVERIFY(!QFile::exists(path));
    }

    void storedValueWinsAndSurvivesReopen()
    {
        const QString path = freshPath();
        const QDateTime moment(QDate(2024, 3, 14), QTime(23, 59, 58, 123),
                               QTimeZone(3600));
        {
            SettingsStore store(path);
            store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
            store.setInteger(3, QStringLiteral("AnnounceDays"));
            store.setDate(moment, QStringLiteral("LastLaunch"));
            store.setObject(QByteArray("\x00\x01/home/ann\xff", 12), QStringLiteral("Blob"));
            store.setObject(QStringList{QStringLiteral("%n, %N"), QStringLiteral("x")},
                            QStringLiteral("AnnounceColumns"));
            store.setObject(QStringList{QStringLiteral("only")}, QStringLiteral("One"));
            store.setObject(QStringList(), QStringLiteral("AnnounceColumns2"));
            QVERIFY(store.synchronize());
        }
        SettingsStore store(path);
        store.registerDefaults({{QStringLiteral("AnnounceDays"), 10}});
        QCOMPARE(store.integerForKey(QStringLiteral("AnnounceDays")), 3);
        const QDateTime read = store.dateForKey(QStringLiteral("LastLaunch"));
        QCOMPARE(read, moment);
        QCOMPARE(read.offsetFromUtc(), 3600);
        QCOMPARE(store.dataForKey(QStringLiteral("Blob")), QByteArray("\x00\x01/home/ann\xff", 12));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("AnnounceColumns")),
                 (QStringList{QStringLiteral("%n, %N"), QStringLiteral("x")}));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("One")), QStringList{QStringLiteral("only")});
        // An empty list stays an empty list; it must not fall back to a registered default.
        store.registerDefaults({{QStringLiteral("AnnounceColumns2"), QStringList{QStringLiteral("%n")}}});
        QVERIFY(store.hasStoredValue(QStringLiteral("AnnounceColumns2")));
        QCOMPARE(store.stringArrayForKey(QStringLiteral("AnnounceColumns2")), QStringList());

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
        QTest::newRow("real 0.5") << QVariant(0.5) << true;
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
        QCOMPARE(spy.count(), 3);
        for (const auto& args : spy)
            QCOMPARE(args.at(0).toString(), QStringLiteral("IgnoreAddressBook"));
        // After removal the registered default shows through again.
        QCOMPARE(store.boolForKey(QStringLiteral("IgnoreAddressBook")), false);
        QVERIFY(!store.hasStoredValue(QStringLiteral("IgnoreAddressBook")));
    }

    void unwritableFileReportsFailure()
    {
        SettingsStore store(QStringLiteral("/proc/quillmere-cannot-write/Quillmere.conf"));
        store.setInteger(1, QStringLiteral("AnnounceDays"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not write")));
        QVERIFY(!store.synchronize());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
