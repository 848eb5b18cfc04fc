// The announcement window: one refresh of the shown window with 400 rows (selection, cell
// texts, column widths, size and place), next to its floors of the same run: the selection
// and cell texts alone (the widget-free model), and measuring every cell text once with the
// row fonts. Then a repaint of the whole window, which must read no setting at all. Goal: a
// refresh under 10 ms. Build in Release.

#include "announce/announcecontroller.h"
#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "announcewindow/announcewindowcontroller.h"
#include "benchsupport.h"
#include "desktop/desktoplauncher.h"
#include "desktop/ui/attention.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BenchSupport::bestMs;

// Seams that do nothing: the figures are the window's own.
class Screens : public ScreenInfo
{
public:
    QList<QRect> availableGeometries() const override { return {QRect(0, 0, 1920, 1080)}; }
    QList<QRect> geometries() const override { return {QRect(0, 0, 1920, 1080)}; }
    QRect primaryAvailableGeometry() const override { return QRect(0, 0, 1920, 1080); }
    QRect primaryGeometry() const override { return QRect(0, 0, 1920, 1080); }
    bool isCompositing() const override { return true; }
};

class Silent : public Attention
{
public:
    void requestUserAttention(QWindow*) override {}
    void cancelUserAttentionRequest(QWindow*) override {}
    void showNotification(const QString&, const QString&, const QString&, Urgency) override {}
    void playSound() override {}
};

class NoTray : public Tray
{
public:
    // Reports no tray, so the setters below have nothing to do.
    bool isAvailable() const override { return false; }
    void setIcon(const QIcon&) override {}
    void setToolTip(const QString&) override {}
    void setContextMenu(QMenu*) override {}
    void setVisible(bool) override {}
};

// Spreads the birthdays over the 360 days from today, so the list depends on the day it is run.
// With 400 people, numbers 360 to 399 share the first 40 days with numbers 0 to 39. All are
// active, and every fiftieth is locked.
QMEventList birthdays(int count)
{
    QMEventList list;
    const QDate today = Clock::today();
    for (int i = 0; i < count; ++i) {
        const QDate d = today.addDays(i % 360);
        list.append(Birthday::birthdayWithName(QStringLiteral("Person number %1").arg(i),
                                               DateComponents(1950 + i % 60, d.month(), d.day()),
                                               true, i % 50 == 0));
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settingsDir;
    // Made after the application and the folder, so that it is gone before either.
    SettingsStore settings(settingsDir.filePath(QStringLiteral("bench.conf")));
    Defaults::registerDefaults(settings);
    settings.setInteger(366, Keys::AnnounceDays);

    NotificationCenter hub;

    QMEvents store(false, {settings, hub});
    store.addBirthdays(birthdays(400), true);
    AnnounceController announcer(store);
    Screens screens;
    Silent attention;
    NoTray tray;
    NoDesktopLauncher launcher;
    AnnounceWindowController window({announcer, screens, attention, tray, launcher, {}});
    window.showWindow();
    QCoreApplication::processEvents();
    const int rows = window.model()->rowCount();

    const double refresh = bestMs(30, [&] { window.updateView(); });

    AnnounceTableModel model(settings);
    const double cells = bestMs(30, [&] {
        model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), Clock::now().addDays(-1)));
    });
    const QFontMetricsF metrics(window.model()->styleFont(RowStyle::Standard));
    double sum = 0;
    const double measure = bestMs(30, [&] {
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                sum += metrics.horizontalAdvance(model.index(r, c).data().toString());
    });

    const quint64 readsBefore = settings.readCount();
    const double repaint = bestMs(10, [&] { window.window()->grab(); });
    const quint64 reads = settings.readCount() - readsBefore;

    std::printf("announcement window, %d rows (best of 30)\n", rows);
    std::printf("  floors: selection + cell texts %.3f ms, measuring every cell %.3f ms%s\n", cells,
                measure, sum < 0 ? "!" : "");
    std::printf("  refresh of the shown window: %.3f ms (goal under 10), %.2f x the floors\n",
                refresh, refresh / (cells + measure));
    std::printf(
        "  repaint of the whole window: %.3f ms, settings read while painting: %llu (goal 0)\n",
        repaint, static_cast<unsigned long long>(reads));
    return rows == 400 && reads == 0 ? 0 : 1;
}
