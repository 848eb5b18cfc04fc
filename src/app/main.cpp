// The program's entry point: chooses between the headless print and the desktop application.

#include "platform/localization.h"
#include "settings/defaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <memory>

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

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> app;
    if (wantsHeadless(argc, argv))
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
    parser.addPositionalArgument(QStringLiteral("files"),
                                 QCoreApplication::translate("main", "Birthday list files to open."),
                                 QStringLiteral("[files...]"));

    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        std::printf("Quillmere %s\n", QM_VERSION);
        return 0;
    }

    Defaults::registerDefaults();

    if (parser.isSet(printOption)) {
        std::fputs("quillmere: printing the announcement is not available in this build yet\n",
                   stderr);
        return 1;
    }
    std::fputs("quillmere: the desktop application is not available in this build yet\n", stderr);
    return 1;
}
