#pragma once

// The program's options, shared by the headless front (quillmere) and the desktop application
// (quillmere-desktop): both must understand, and refuse, the same command lines.

#include <QCommandLineParser>
#include <QDate>
#include <QStringList>
#include <optional>

class CommandLine
{
public:
    CommandLine();

    // False with error() set when the arguments cannot be read.
    bool parse(const QStringList& arguments);
    QString error() const { return m_error; }
    QString helpText() const { return m_parser.helpText(); }
    // Prints the error in one line and where the help is to standard error; the status for
    // bad options.
    int usage(const QString& error) const;
    // Reads the arguments and answers what needs no mode of its own: bad options (usage),
    // --help, --help-all and --version. The exit status when answered; nothing when a mode is
    // to run.
    std::optional<int> parseAndAnswer(const QStringList& arguments);

    bool help() const { return m_parser.isSet(m_help); }
    bool helpAll() const { return m_parser.isSet(QStringLiteral("help-all")); }
    bool version() const { return m_parser.isSet(m_version); }
    bool print() const { return m_parser.isSet(m_print); }
    bool ics() const { return m_parser.isSet(m_ics); }
    // With --ics: one event per occurrence in that many years; 0 for repeating events.
    int years() const { return m_years; }
    bool withKind() const { return m_parser.isSet(m_kind); }
    bool noCache() const { return m_parser.isSet(m_noCache); }
    std::optional<QDate> date() const { return m_date; }
    QStringList files() const { return m_parser.positionalArguments(); }

    // Whether the arguments ask for a mode that never needs a display, read before any
    // application object exists.
    static bool wantsHeadless(int argc, char** argv);
    // The name the program goes by in its messages and usage line, whatever path started it.
    static constexpr char ProgramName[] = "quillmere";
    // Makes argv[0] the program's name, before the application object reads it: the usage
    // line Qt writes and the window class the desktop sees take it from there.
    static void nameProgram(char** argv);
    static bool hasDisplay();
    // Names and translations, as every mode needs them.
    static void setUpApplication();

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_print;
    QCommandLineOption m_dateOption;
    QCommandLineOption m_kind;
    QCommandLineOption m_ics;
    QCommandLineOption m_yearsOption;
    QCommandLineOption m_noCache;
    std::optional<QDate> m_date;
    int m_years = 0;
    QString m_error;
};
