// The announcement on the real desktop, started the way the application starts it (the session's
// platform choice, defaults, the shared store with the address book, the announcer, the window
// over the real seams) with a day watch of its own: what the checks under Xvfb run before the
// whole application exists, and what they can always run to look at the window alone.

#include "announce/announcecontroller.h"
#include "announcewindow/announcewindowcontroller.h"
#include "announcewindow/platformoverride.h"
#include "model/qmevent.h"
#include "platform/localization.h"
#include "platform/notificationcenter.h"
#include "settings/defaults.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    const QString platform = platformOverrideForSession(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    Localization::install();
    Defaults::registerDefaults();
    QMEvents::sharedEvents();
    AnnounceWindowController window(AnnounceController::announcer());
    QObject::connect(&window, &AnnounceWindowController::quitRequested, &app, &QApplication::quit);

    // The application's day watch, every second rather than every five.
    DateComponents day = QMEvent::currentDateComponents();
    QRect screen = window.announceScreenRect();
    QTimer watch;
    watch.callOnTimeout([&] {
        auto& center = NotificationCenter::defaultCenter();
        if (window.announceScreenRect() != screen) {
            screen = window.announceScreenRect();
            center.post(Notifications::ScreenRectChanged, nullptr);
        }
        const DateComponents now = QMEvent::currentDateComponents();
        if (!(now == day)) {
            day = now;
            center.post(Notifications::DayChanged, nullptr);
        }
    });
    watch.start(1000);
    return app.exec();
}
