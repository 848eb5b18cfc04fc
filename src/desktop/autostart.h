#pragma once

// Starting Quillmere when the user logs in: an autostart entry of our own in the desktop's
// autostart folder ($XDG_CONFIG_HOME/autostart/quillmere.desktop), written atomically when
// switched on and removed when switched off.

#include <QString>

class Autostart
{
public:
    // The entry in the user's autostart folder, starting the given command line (see
    // defaultExec).
    Autostart();
    Autostart(const QString& directory, const QString& exec);

    // $XDG_CONFIG_HOME/autostart, normally ~/.config/autostart.
    static QString defaultDirectory();
    // "quillmere" when that name on PATH is this very program's front, else the front's path,
    // so that a copy run from its build folder starts itself.
    static QString defaultExec();
    // The program a user starts: quillmere beside quillmere-desktop, else the given one.
    static QString frontProgram(const QString& self);
    // The Exec value for program: "quillmere" when onPath (the PATH's quillmere) is that very
    // file, else its quoted path.
    static QString execFor(const QString& program, const QString& onPath);
    // The value of an Exec key that runs exactly this program, with no arguments and no field
    // codes: quoted and escaped where the path holds blanks or other reserved characters.
    static QString execValueForProgram(const QString& program);

    QString filePath() const;
    // The entry exists and is not switched off inside (Hidden=true, or the desktop's own
    // "enabled=false" key).
    bool isEnabled() const;
    // Writes or removes the entry; false with *error saying why when that failed, in which
    // case nothing changed on disk.
    bool setEnabled(bool enabled, QString* error = nullptr) const;

    QByteArray entryText() const;

private:
    QString m_directory;
    QString m_exec;
};
