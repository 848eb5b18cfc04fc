/*
 * Builds the bytes first and decodes them for the string form, so utf8() and text() cannot differ
 * in order, separators or cleaned names. Writing to disk goes to TextExporter, together with the
 * current date.
 */
#include "importexport/textexport.h"

#include "importexport/exporters.h"

#include <cstdio>

namespace TextExport {

namespace {

bool breaksLine(QChar c)
{
    // The range takes in line feed, vertical tab, form feed and carriage return; the last three
    // values are next line, line separator and paragraph separator.
    const char16_t u = c.unicode();
    return u == u'\t' || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString safeName(QString name)
{
    // Works on the by-value copy, so the event keeps its name. Replacement is one for one:
    // "A\r\nB" gets two spaces.
    for (QChar& c : name)
        if (breaksLine(c))
            c = u' ';
    return name;
}

void appendDate(QByteArray& out, const DateComponents& date)
{
    char buffer[80];
    const long long month = date.month;
    const long long day = date.day;
    const int length = date.hasYear()
                           ? std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld",
                                           static_cast<long long>(date.year), month, day)
                           : std::snprintf(buffer, sizeof buffer, "?-%02lld-%02lld", month, day);
    // snprintf returns the length the full text needs, so the cap keeps the copy within the
    // buffer.
    out.append(buffer, qMin<qsizetype>(length, sizeof buffer - 1));
}

} // namespace

QByteArray utf8(const QMEventList& events)
{
    QByteArray out;
    bool first = true;
    for (const QMEventPtr& event : events) {
        if (!first)
            out.append('\n');
        first = false;
        out.append(safeName(event->name()).toUtf8());
        out.append('\t');
        // An event without a date still gets its line, from default components.
        appendDate(out, event->dateComponents().value_or(DateComponents()));
    }
    return out;
}

QString text(const QMEventList& events)
{
    return QString::fromUtf8(utf8(events));
}

bool writeFile(const QString& path, const QMEventList& events, QString* reason)
{
    return TextExporter().writeFile(path, events, QMEvent::currentDateComponents(), reason);
}

} // namespace TextExport
