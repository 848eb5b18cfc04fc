/*
 * Drives the updater's one switch through its setter and checks three places where it must show:
 * the getter, the change signal and the settings store handed to the constructor.
 */
#include "platform/settingsstore.h"
#include "settings/updater.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QTest>

class TestUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The switch lives in the settings file and survives a new updater on the same store.
    void keepsTheSwitchInTheSettings()
    {
        ScopedSettings settings;
        Updater updater{settings.store()};
        // Nothing has been stored yet, so the switch starts out off.
        QVERIFY(!updater.automaticallyChecksForUpdates());
        QSignalSpy changed(&updater, &Updater::automaticallyChecksForUpdatesChanged);

        updater.setAutomaticallyChecksForUpdates(true);
        QVERIFY(updater.automaticallyChecksForUpdates());
        QCOMPARE(changed.size(), 1);
        // fileText() shows what is on disk, so the change has to be written out first.
        QVERIFY(settings.store().synchronize());
        QVERIFY(settings.fileText().contains(QLatin1String("AutomaticallyCheckForUpdates=true")));
        QVERIFY(Updater(settings.store()).automaticallyChecksForUpdates());

        // Setting the value it already has emits nothing: the count stays at 1 and reaches 2 only
        // with the real change below.
        updater.setAutomaticallyChecksForUpdates(true);
        QCOMPARE(changed.size(), 1);
        updater.setAutomaticallyChecksForUpdates(false);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).toBool(), false);
        QVERIFY(!Updater(settings.store()).automaticallyChecksForUpdates());
    }

    void followsTheStoreItWasGiven()
    {
        // A second, separate store that must stay untouched while the updater writes to its own.
        ScopedSettings standard;
        QTemporaryDir dir;
        SettingsStore own(dir.filePath(QStringLiteral("own.conf")));
        Updater updater(own);
        updater.setAutomaticallyChecksForUpdates(true);
        QVERIFY(own.boolForKey(Updater::AutomaticallyCheckKey));
        QVERIFY(!standard.store().hasStoredValue(Updater::AutomaticallyCheckKey));
    }
};

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
