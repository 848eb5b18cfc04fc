#pragma once

// Readers for the small configuration files that say where other programs keep contacts:
// INI files in the forms khard (nested [[sections]], quoted values, # comments), vdirsyncer
// (values on indented continuation lines) and Thunderbird (profiles.ini) write, Thunderbird's
// prefs.js, and the shell's "~" and "$VAR" in the paths they name. Each reader either yields
// the whole file or says on which line it stopped understanding it: a caller that is told of
// an error skips the file rather than act on half of it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

namespace ConfigText {

struct Section
{
    QStringList names; // the section and the sections it is nested in, outermost first
    QList<std::pair<QString, QString>> values; // in file order, keys as written
    int line = 0;

    QString value(const QString& key) const; // the last of that key; empty if none
};

struct IniForm
{
    bool nestedSections = false; // [a] [[b]]: b is inside a
    bool quotedValues = false;   // "..." and '...' around a value, # comments after it
    bool continuationLines = false;
};

// The sections of an INI text; values before any section go to one with no names.
std::optional<QList<Section>> parseIni(const QByteArray& text, const IniForm& form, QString* error);

// The user_pref(name, value) lines of a prefs.js: texts, whole numbers and booleans.
std::optional<QHash<QString, QVariant>> parsePrefs(const QByteArray& text, QString* error);

// "~" and "~/..." become the home folder; $NAME and ${NAME} the variable's value, left as they
// stand when it is not set; a relative result is taken from the home folder.
QString expandPath(const QString& path, const QString& home,
                   const QHash<QString, QString>& environment);

} // namespace ConfigText
