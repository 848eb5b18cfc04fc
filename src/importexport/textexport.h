#pragma once

// The export text form of a list of events: one line per event in the list's order, the name,
// a tab and the stored date ("1977-05-03", or "?-12-24" without a year), lines joined by a line
// feed with none after the last. Written as UTF-8 without a byte-order mark, by atomic
// replacement. A tab or a newline character inside a name would split its line, so each is
// written as a space.

#include "model/qmevent.h"

#include <QByteArray>
#include <QString>

namespace TextExport {

QString text(const QMEventList& events);
QByteArray utf8(const QMEventList& events);

// Writes the text to the path through a temporary file that replaces it only when every byte
// is on the disk. On failure the file at the path is as it was and `reason` (if given) holds
// the system's description of what went wrong.
bool writeFile(const QString& path, const QMEventList& events, QString* reason = nullptr);

} // namespace TextExport
