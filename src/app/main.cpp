// The program's entry point, kept to what runs without a display: the print, the version and
// the help run here on a core application, so that a status bar calling --print every minute
// loads no widget toolkit. Everything else is the desktop application, a program of its own
// beside this one (quillmere-desktop), which replaces this process with the same arguments.

#include "addressbook/folderwatcher.h"
#include "app/calendarcommand.h"
#include "app/commandline.h"
#include "app/printcommand.h"
#include "platform/clock.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The desktop program beside this one, found through the kernel's link to our own file (not
// PATH or argv[0], which the caller chooses).
std::string desktopProgram()
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + "quillmere-desktop";
}

int startDesktop(char** argv)
{
    const std::string program = desktopProgram();
    if (!program.empty())
        ::execv(program.c_str(), argv);
    const int error = errno;
    std::fprintf(
        stderr, "%s\n",
        qPrintable(QCoreApplication::translate(
                       "main", "quillmere: the desktop application %1 cannot be started: %2")
                       .arg(QString::fromStdString(program),
                            QString::fromLocal8Bit(std::strerror(error)))));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine::nameProgram(argv);
    if (!CommandLine::wantsHeadless(argc, argv) && CommandLine::hasDisplay())
        return startDesktop(argv);

    QCoreApplication app(argc, argv);
    CommandLine::setUpApplication();
    CommandLine options;
    if (const std::optional<int> status = options.parseAndAnswer(QCoreApplication::arguments()))
        return *status;
    if (!options.print() && !options.ics()) {
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main",
                       "quillmere: no display found; quillmere --print prints the announcement\n")),
                   stderr);
        return 1;
    }
    // Standard error is for the user's messages; log lines go to the system log.
    installSystemLogHandler();
    // The address book is read once: what changes after that is for the next run. The time
    // zone, too, is the one of the start, asked for once instead of at every look at the clock.
    FolderWatcher::setWatchingEnabled(false);
    Clock::setLocalTimeZone(Clock::localTimeZone());
    const int status =
        options.ics() ? CalendarCommand::run(options.years(), stdout, stderr)
                      : PrintCommand::run({options.withKind(), std::nullopt, !options.noCache()},
                                          stdout, stderr);
    // Everything is printed and nothing is to be written: taking the whole address book apart
    // again would only cost time.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
