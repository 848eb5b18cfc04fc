/*
 * Declares the options, checks their values and which of them go together, and answers those that
 * end the program at once. parse() stops at the first fault and leaves its message for error();
 * parseAndAnswer() turns that into an exit status, or into no value when the program should go on.
 * wantsHeadless(), nameProgram() and hasDisplay() need no parser, only the raw arguments or the
 * environment.
 */
#include "app/commandline.h"

#include "calendarfeed/calendarfeed.h"
#include "platform/clock.h"
#include "platform/localization.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

namespace {

QString tr(const char* text)
{
    // The texts are looked up under the context "main", so translations have to be filed under
    // that name.
    return QCoreApplication::translate("main", text);
}

} // namespace

// The option texts are translated here, once, so translations have to be installed before a
// CommandLine is made.
CommandLine::CommandLine()
    : m_help(m_parser.addHelpOption()), m_version({QStringLiteral("v"), QStringLiteral("version")},
                                                  tr("Print the version and exit.")),
      m_print(QStringLiteral("print"), tr("Print the announcement to standard output and exit.")),
      m_dateOption(QStringLiteral("date"),
                   tr("Take the given day as today (with --print or --ics)."),
                   QStringLiteral("YYYY-MM-DD")),
      m_kind(QStringLiteral("with-kind"),
             tr("Begin each printed row with its kind: today, locked, missed, standard, or "
                "none for the row that says nothing is pending.")),
      m_ics(QStringLiteral("ics"),
            tr("Print the birthdays as an iCalendar feed to standard output and exit.")),
      m_yearsOption(QStringLiteral("years"),
                    tr("With --ics: one event per birthday in each of the next N years, with the "
                       "age in its title, instead of repeating events."),
                    QStringLiteral("N")),
      m_noCache(QStringLiteral("no-cache"),
                tr("Read every card file, without the index of the address book (with --print). "
                   "Otherwise --print keeps that index in the cache folder "
                   "($XDG_CACHE_HOME/Quillmere), the only file it writes."))
{
    m_parser.setApplicationDescription(tr("Reminds you of birthdays and anniversaries."));
    m_parser.addOption(m_version);
    m_parser.addOption(m_print);
    m_parser.addOption(m_dateOption);
    m_parser.addOption(m_kind);
    m_parser.addOption(m_ics);
    m_parser.addOption(m_yearsOption);
    m_parser.addOption(m_noCache);
    m_parser.addPositionalArgument(QStringLiteral("files"), tr("Birthday list files to open."),
                                   QStringLiteral("[files...]"));
}

bool CommandLine::parse(const QStringList& arguments)
{
    // Unlike process(), the parser's parse() neither prints nor exits, so a fault comes back to
    // the caller as text.
    if (!m_parser.parse(arguments)) {
        m_error = m_parser.errorText();
        return false;
    }
    // Help and version win over the checks below: "--version --years 0" is not an error.
    if (help() || helpAll() || version())
        return true;
    if (m_parser.isSet(m_dateOption)) {
        const QDate d = QDate::fromString(m_parser.value(m_dateOption), Qt::ISODate);
        // Text in another form and days that do not exist, such as 2023-02-30, both end here.
        if (!d.isValid()) {
            m_error = tr("Not a date: %1").arg(m_parser.value(m_dateOption));
            return false;
        }
        m_date = d;
        // That day is today for everything, the defaults registered later included.
        Clock::setFixedNow(QDateTime(d, QTime::currentTime(), Clock::localTimeZone()));
    }
    if (m_parser.isSet(m_yearsOption)) {
        bool ok = false;
        m_years = m_parser.value(m_yearsOption).toInt(&ok);
        // ok catches text that is no number. The lower limit keeps out 0, which means repeating
        // events to the feed and is had by leaving the option out.
        if (!ok || m_years < 1 || m_years > CalendarFeed::MaximumYears) {
            m_error = tr("--years takes a number of years from 1 to %1.")
                          .arg(CalendarFeed::MaximumYears);
            return false;
        }
        if (!ics()) {
            m_error = tr("--years goes with --ics.");
            return false;
        }
    }
    // From here on the checks are about combinations. The first broken rule gives the message, so
    // --print with --ics and a file reports the pair and not the file.
    if (print() && ics()) {
        m_error = tr("--print and --ics cannot be given together.");
        return false;
    }
    if (withKind() && !print()) {
        m_error = tr("--with-kind goes with --print.");
        return false;
    }
    if (m_date && !print() && !ics()) {
        m_error = tr("--date goes with --print or --ics.");
        return false;
    }
    if (noCache() && !print()) {
        m_error = tr("--no-cache goes with --print.");
        return false;
    }
    if (print() && !files().isEmpty()) {
        m_error = tr("--print takes no files.");
        return false;
    }
    if (ics() && !files().isEmpty()) {
        m_error = tr("--ics takes no files.");
        return false;
    }
    return true;
}

// No value means that the program goes on. Otherwise the value is the exit status: 0 for an
// answered question, 2 from usage() for a wrong command line.
std::optional<int> CommandLine::parseAndAnswer(const QStringList& arguments)
{
    if (!parse(arguments))
        return usage(error());
    if (helpAll())
        m_parser.process(arguments); // Qt's own options too; prints and exits
    if (help()) {
        std::fputs(qPrintable(helpText()), stdout);
        return 0;
    }
    if (version()) {
        std::printf("Quillmere %s\n", QM_VERSION);
        return 0;
    }
    return std::nullopt;
}

int CommandLine::usage(const QString& error) const
{
    const QString line = QStringLiteral("%1: %2").arg(QLatin1String(ProgramName), error);
    const QString hint = tr("See “%1 --help” for the options.").arg(QLatin1String(ProgramName));
    // simplified() turns line breaks within the error into spaces, so it stays on one line. The
    // texts are arguments of the format and not the format itself, so a percent sign in a user's
    // argument is printed as it is.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(line.simplified()), qPrintable(hint));
    return 2;
}

bool CommandLine::wantsHeadless(int argc, char** argv)
{
    // Starts after the program's own name. Only C strings are compared, so this can be asked
    // before an application object exists.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--print") || !std::strcmp(a, "--ics") || !std::strcmp(a, "--version") ||
            !std::strcmp(a, "-v") || !std::strcmp(a, "--help") || !std::strcmp(a, "-h") ||
            !std::strcmp(a, "--help-all"))
            return true;
    }
    return false;
}

void CommandLine::nameProgram(char** argv)
{
    // Static, because argv[0] goes on pointing here after the return. sizeof counts the ending
    // zero too, so the copy is a whole C string; this needs ProgramName to be an array and not a
    // pointer.
    static char name[sizeof ProgramName];
    std::memcpy(name, ProgramName, sizeof name);
    // A program can be started with an empty argument list, and then there is no name to replace.
    if (argv && argv[0])
        argv[0] = name;
}

bool CommandLine::hasDisplay()
{
    // Tells only that a variable is set, not that a display answers. QT_QPA_PLATFORM counts
    // because it can name a platform that needs no display server, such as "offscreen".
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

void CommandLine::setUpApplication()
{
    // Qt derives the standard per-application folders from these names, so they have to be set
    // before such a folder is asked for.
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    Localization::install();
}
