#include "app/desktopapplication.h"

#include "addressbook/cardindex.h"
#include "app/desktopwindows.h"
#include "app/maincontroller.h"
#include "app/singleinstance.h"
#include "app/terminationsignals.h"
#include "desktop/dialogs/widgetdialogs.h"
#include "desktop/ui/systemdesktoplauncher.h"
#include "platform/dialogs.h"
#include "platform/logging.h"

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Files and reopen requests wait while a modal dialog is open: opening a list under a
// question about the current one would answer it behind the user's back.
void whenNoModalDialog(QObject* context, std::function<void()> work)
{
    if (!QApplication::activeModalWidget()) {
        work();
        return;
    }
    QTimer::singleShot(200, context, [context, work = std::move(work)]() mutable {
        whenNoModalDialog(context, std::move(work));
    });
}

// A second instance beside a running one, or one on files that are not ours, could lose the
// user's changes: say why, on the terminal and where a user who started from a menu sees it.
void refuseToStart(const QString& why)
{
    const QString text =
        QCoreApplication::translate("DesktopApplication", "Quillmere cannot start: %1").arg(why);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal")
        return;
    WidgetDialogs().runAlert(
        {Dialogs::AlertStyle::Critical,
         QCoreApplication::translate("DesktopApplication", "Quillmere cannot start"),
         why,
         {}});
}

// While it lives, an exit() from anywhere (Qt's, when the display connection breaks) ends the
// controller without touching a window.
class EndWithoutDisplay
{
public:
    explicit EndWithoutDisplay(MainController& controller)
    {
        s_controller = &controller;
        static const bool registered = std::atexit([] {
                                           if (s_controller && !s_controller->isTerminated())
                                               s_controller->terminateWithoutDisplay();
                                       }) == 0;
        Q_UNUSED(registered);
    }
    ~EndWithoutDisplay() { s_controller = nullptr; }
    EndWithoutDisplay(const EndWithoutDisplay&) = delete;
    EndWithoutDisplay& operator=(const EndWithoutDisplay&) = delete;

private:
    static inline MainController* s_controller = nullptr;
};

} // namespace

int DesktopApplication::run(const QStringList& files)
{
    SingleInstance instance;
    switch (instance.claim(files)) {
    case SingleInstance::Role::Forwarded:
        return 0;
    case SingleInstance::Role::Refused:
        refuseToStart(instance.error());
        return 1;
    case SingleInstance::Role::Failed:
        qCWarning(lcApp) << "DesktopApplication::run: Running without the guard against a "
                            "second instance";
        break;
    case SingleInstance::Role::Primary:
        break;
    }

    // The tray icon keeps the application running when every window is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    Application::Parts parts;
    parts.dialogs = std::make_unique<WidgetDialogs>();
    parts.launcher = std::make_unique<SystemDesktopLauncher>();
    parts.cardIndexPath = CardIndex::standardPath();
    Application application(std::move(parts));
    MainController controller(application, std::make_unique<DesktopWindows>(application));
    QObject::connect(&controller, &MainController::quitApproved, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    // A signal asks nobody: the session is ending, or someone means the program to end.
    TerminationSignals signalWatch;
    QObject::connect(&signalWatch, &TerminationSignals::terminationRequested, &controller,
                     [&controller] {
                         controller.terminateWithoutAsking();
                         QCoreApplication::quit();
                     });
    // Qt ends the process with exit() when the display connection breaks (the X server or
    // XWayland went): the list is saved then, without a window.
    const EndWithoutDisplay endWithoutDisplay(controller);

    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &controller,
                     [&controller](QSessionManager& manager) {
                         if (!manager.allowsInteraction()) {
                             controller.terminateWithoutAsking();
                         } else if (controller.applicationShouldTerminate()) {
                             manager.release();
                         } else {
                             manager.cancel();
                         }
                     });

    QObject::connect(&instance, &SingleInstance::reopenRequested, &controller,
                     [&controller](const QStringList& paths) {
                         whenNoModalDialog(&controller, [&controller, paths] {
                             controller.applicationShouldHandleReopen();
                             for (const QString& path : paths)
                                 controller.applicationOpenFile(path);
                         });
                     });

    controller.applicationDidFinishLaunching();
    if (!files.isEmpty()) {
        QStringList absolute;
        for (const QString& file : files)
            absolute.append(QFileInfo(file).absoluteFilePath());
        QTimer::singleShot(0, &controller, [&controller, absolute] {
            for (const QString& path : absolute)
                controller.applicationOpenFile(path);
        });
    }
    const int status = QApplication::exec();
    // Whatever ended the loop, the end is prepared once (a quit from elsewhere did not ask).
    if (!controller.isTerminated())
        controller.terminateWithoutAsking();
    return status;
}
