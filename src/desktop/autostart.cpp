/*
 * Manages the desktop entry whose presence switches the start at login on. The default constructor
 * works out the folder and the Exec value from the running program, while the other takes both as
 * given. The Exec value goes into the entry as it stands, so it must already be quoted and
 * escaped. The state is read from disk on each call and not kept in the object, so changes made by
 * other programs are seen.
 */
#include "desktop/autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString FileName = QStringLiteral("quillmere.desktop");

QString errorText(const QString& path, const QString& reason)
{
    return QStringLiteral("'%1': %2").arg(path, reason);
}

} // namespace

Autostart::Autostart() : Autostart(defaultDirectory(), defaultExec()) {}

Autostart::Autostart(const QString& directory, const QString& exec)
    : m_directory(directory), m_exec(exec)
{
}

QString Autostart::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString Autostart::defaultExec()
{
    // findExecutable gives an empty string when PATH has no such program, and execFor then writes
    // the path of the front instead of the short name.
    return execFor(frontProgram(QCoreApplication::applicationFilePath()),
                   QStandardPaths::findExecutable(QStringLiteral("quillmere")));
}

QString Autostart::frontProgram(const QString& self)
{
    // The desktop program runs in the front's place; at login the front must start, as the
    // menu entry does, so that a second start finds the running one and ends.
    const QFileInfo info(self);
    if (info.fileName() != QStringLiteral("quillmere-desktop"))
        return self;
    const QFileInfo front(info.dir(), QStringLiteral("quillmere"));
    return front.isExecutable() ? front.filePath() : self;
}

QString Autostart::execFor(const QString& program, const QString& onPath)
{
    // Canonical paths have their symbolic links resolved, so a link in a PATH folder that leads to
    // this program still gives the short name.
    if (!onPath.isEmpty() && !program.isEmpty() &&
        QFileInfo(onPath).canonicalFilePath() == QFileInfo(program).canonicalFilePath())
        return QStringLiteral("quillmere");
    return execValueForProgram(program.isEmpty() ? QStringLiteral("quillmere") : program);
}

QString Autostart::execValueForProgram(const QString& program)
{
    // A path is taken by the desktop word by word, so one with a blank or a character that a
    // shell would read must be quoted; inside quotes four characters need a backslash. The
    // string level of the file escapes each backslash once more, and "%" starts a field code.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString value = program;
    // Done for quoted and plain values alike, as "%" is not among the reserved characters:
    // "/opt/50%" becomes "/opt/50%%" and needs no quotes.
    value.replace(u'%', QStringLiteral("%%"));
    const bool needsQuotes =
        std::any_of(value.cbegin(), value.cend(), [](QChar c) { return reserved.contains(c); });
    if (!needsQuotes)
        return value;
    QString quoted;
    for (const QChar c : value) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Must follow the loop, because it also doubles the backslashes added there: "$" becomes "\$"
    // and then "\\$", and one backslash in the path ends up as four. Newline and tab come after
    // it, so that the single backslash of their own escapes is not doubled.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'\n', QStringLiteral("\\n"));
    quoted.replace(u'\t', QStringLiteral("\\t"));
    return u'"' + quoted + u'"';
}

QString Autostart::filePath() const
{
    return m_directory + u'/' + FileName;
}

bool Autostart::isEnabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        // Group headers, blank lines and other lines without "=" carry no key.
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "Hidden" && value == "true")
            return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false")
            return false;
    }
    // An entry with neither key counts as enabled, since its presence is enough.
    return true;
}

QByteArray Autostart::entryText() const
{
    // The whole entry is written anew, so a "Hidden=true" from an earlier entry is gone and
    // isEnabled answers true afterwards.
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Quillmere\n"
                             "Comment=Reminds you of birthdays and anniversaries\n"
                             "Exec=") +
           m_exec.toUtf8() +
           QByteArrayLiteral("\n"
                             "Icon=quillmere\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
}

bool Autostart::setEnabled(bool enabled, QString* error) const
{
    const QString path = filePath();
    if (!enabled) {
        QFile file(path);
        // An entry that is already absent counts as success, so switching off twice is no error.
        if (!file.exists() || file.remove())
            return true;
        if (error)
            *error = errorText(path, file.errorString());
        return false;
    }
    // mkpath also succeeds when the folder is already there, so this fails only when it is missing
    // and cannot be made.
    if (!QDir().mkpath(m_directory)) {
        if (error)
            *error = errorText(m_directory, QCoreApplication::translate(
                                                "Autostart", "The folder could not be made."));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that takes the place of the entry only in commit. If a
    // step fails, the later ones are skipped, the old entry stays, and errorString tells the
    // reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText()) < 0 || !file.commit()) {
        if (error)
            *error = errorText(path, file.errorString());
        return false;
    }
    return true;
}
