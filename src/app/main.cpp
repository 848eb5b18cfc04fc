// The program's entry point: chooses between the headless print and the desktop application.

#include "app/desktopapplication.h"
#include "app/printcommand.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/logging.h"
#include "settings/defaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The headless modes must not need a display, so they run on a plain core application.
bool wantsHeadless(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--print") || !std::strcmp(a, "--version") || !std::strcmp(a, "-v") ||
            !std::strcmp(a, "--help") || !std::strcmp(a, "-h"))
            return true;
    }
    return false;
}

// Without any display the desktop application cannot start; a plain core application can
// still answer the options and say so.
bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    const bool headless = wantsHeadless(argc, argv) || !hasDisplay();
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    Localization::install();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Reminds you of birthdays and anniversaries."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("main", "Print the version and exit."));
    parser.addOption(versionOption);
    const QCommandLineOption printOption(
        QStringLiteral("print"),
        QCoreApplication::translate("main", "Print the announcement to standard output and exit."));
    parser.addOption(printOption);
    const QCommandLineOption dateOption(
        QStringLiteral("date"),
        QCoreApplication::translate("main", "Take the given day as today (with --print)."),
        QStringLiteral("YYYY-MM-DD"));
    parser.addOption(dateOption);
    const QCommandLineOption kindOption(
        QStringLiteral("with-kind"),
        QCoreApplication::translate(
            "main", "Begin each printed row with its kind: today, locked, missed or standard."));
    parser.addOption(kindOption);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QCoreApplication::translate("main", "Birthday list files to open."),
        QStringLiteral("[files...]"));

    auto usage = [&](const QString& error) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(parser.helpText()));
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("Quillmere %s\n", QM_VERSION);
        return 0;
    }

    std::optional<QDate> date;
    if (parser.isSet(dateOption)) {
        const QDate d = QDate::fromString(parser.value(dateOption), Qt::ISODate);
        if (!d.isValid())
            return usage(QCoreApplication::translate("main", "Not a date: %1")
                             .arg(parser.value(dateOption)));
        date = d;
        // That day is today for everything, the defaults registered below included.
        Clock::setFixedNow(QDateTime(*date, QTime::currentTime(), Clock::localTimeZone()));
    }
    if (parser.isSet(kindOption) && !parser.isSet(printOption))
        return usage(QCoreApplication::translate("main", "--with-kind goes with --print."));
    if (parser.isSet(dateOption) && !parser.isSet(printOption))
        return usage(QCoreApplication::translate("main", "--date goes with --print."));

    if (parser.isSet(printOption)) {
        if (!parser.positionalArguments().isEmpty())
            return usage(QCoreApplication::translate("main", "--print takes no files."));
        // Standard error is for the user's messages; log lines go to the system log.
        installSystemLogHandler();
        Defaults::registerDefaults();
        const int status =
            PrintCommand::run({parser.isSet(kindOption), std::nullopt}, stdout, stderr);
        // Everything is printed and nothing is to be written: taking the whole address book
        // apart again would only cost time.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }

    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main",
                       "quillmere: no display found; quillmere --print prints the announcement\n")),
                   stderr);
        return 1;
    }
    return DesktopApplication::run(parser.positionalArguments());
}
