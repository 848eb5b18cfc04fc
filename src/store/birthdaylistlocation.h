#pragma once

// Where the birthday list file lives: the default path, and the bookmark by which the current
// file is remembered under "BirthdayListAlias". On this platform a bookmark is the file's
// absolute path as UTF-8 bytes; an empty bookmark means that the list has no file. Every
// creation and resolution of a bookmark goes through here.

#include "platform/error.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace BirthdayListLocation {

// The name proposed for a new list file; not translated.
inline const QString ProposedFileName = QStringLiteral("Quillmere.birthdays");

// $XDG_DATA_HOME/Quillmere/Quillmere.birthdays.
QString defaultPath();

// A bookmark for an existing file; nothing (with the error) when there is no file at the path.
std::optional<QByteArray> bookmarkDataForPath(const QString& path, QMError* error);
// The absolute path a bookmark refers to, whether or not a file is there now; nothing (with
// the error) for an empty or malformed bookmark.
std::optional<QString> pathFromBookmarkData(const QByteArray& bookmark, QMError* error);

} // namespace BirthdayListLocation
