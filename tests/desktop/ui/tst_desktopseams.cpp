/*
 * Checks the thin classes between the application and the desktop: screen geometry, alert sound
 * and tray. The screens are compared with Qt's own answers, while sound and tray are tried in an
 * environment that lacks the service behind them.
 */
#include "desktop/ui/alertsound.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"
#include "testenvironment.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

class TestDesktopSeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screensAreQtsScreensInOrder()
    {
        SystemScreenInfo info;
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(info.availableGeometries().size(), screens.size());
        // Compared by index, so the order has to match as well as the geometries.
        for (int i = 0; i < screens.size(); ++i)
            QCOMPARE(info.availableGeometries().at(i), screens.at(i)->availableGeometry());
        QCOMPARE(info.primaryAvailableGeometry(),
                 QGuiApplication::primaryScreen()->availableGeometry());
        QCOMPARE(info.primaryGeometry(), QGuiApplication::primaryScreen()->geometry());
    }

    void soundFallsBackToTheBeepAndSaysSoOnce()
    {
        // No sound server in the tests' environment: the theme cannot play, the beep stands in.
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
        qputenv("CANBERRA_DRIVER", "null-nonexistent");
        LogCapture log;
        AlertSound sound;
        const bool first = sound.play();
        const bool second = sound.play();
        // Whether the theme sound plays depends on the machine, so the test asks for the same
        // answer twice and derives the log count from it: no line after success, one line for two
        // fallbacks.
        QCOMPARE(first, second);
        const int lines = int(log.lines().filter(QStringLiteral("AlertSound::play")).size());
        QCOMPARE(lines, first ? 0 : 1);
    }

    void trayWithoutADesktopTrayChangesNothing()
    {
        SystemTray tray;
        QVERIFY(!tray.isAvailable()); // the offscreen platform has no tray
        // Nothing is compared after this: the calls only have to return without a tray.
        tray.setIcon(QIcon());
        tray.setToolTip(QStringLiteral("Birthdays"));
        tray.setVisible(true);
    }
};

QTEST_MAIN(TestDesktopSeams)
#include "tst_desktopseams.moc"
