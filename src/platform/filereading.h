#pragma once

// Reads a whole file into memory, but only a regular file and only up to a size limit: a
// folder, a named pipe, a device or a socket, and a file above the limit, fail at once with an
// error that says why. Nothing here ever waits on a file that has no end.

#include "platform/error.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace FileReading {

// The largest list file the application reads.
inline constexpr qint64 ListFileLimit = qint64(256) * 1024 * 1024;

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, QMError* error);

} // namespace FileReading
