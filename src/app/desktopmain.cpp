// The desktop application's entry point (quillmere-desktop). The front, quillmere, starts it
// with its own arguments when there is a display and no headless option; started by hand it
// behaves the same.

#include "announcewindow/platformoverride.h"
#include "app/calendarcommand.h"
#include "app/commandline.h"
#include "app/desktopapplication.h"
#include "app/printcommand.h"
#include "platform/logging.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <cstdio>

int main(int argc, char** argv)
{
    CommandLine::nameProgram(argv);
    if (!CommandLine::hasDisplay()) {
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main",
                       "quillmere: no display found; quillmere --print prints the announcement\n")),
                   stderr);
        return 1;
    }
    // Only X11 lets the announcement place itself; on Wayland go through XWayland when it is
    // there (the platform must be chosen before the application object exists).
    if (const QString platform =
            platformOverrideForSession(QProcessEnvironment::systemEnvironment());
        !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());
    if (const QString bus = sessionBusOverride(QProcessEnvironment::systemEnvironment());
        !bus.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.toLatin1());
    QApplication app(argc, argv);
    CommandLine::setUpApplication();
    CommandLine options;
    if (const std::optional<int> status = options.parseAndAnswer(QCoreApplication::arguments()))
        return *status;
    if (options.print()) {
        installSystemLogHandler();
        return PrintCommand::run({options.withKind(), std::nullopt, !options.noCache()}, stdout,
                                 stderr);
    }
    if (options.ics()) {
        installSystemLogHandler();
        return CalendarCommand::run(options.years(), stdout, stderr);
    }
    installDesktopLogHandler();
    return DesktopApplication::run(options.files());
}
