#include "textblocks/attributedstring.h"

#include <QTextCursor>
#include <QTextDocument>

void AttributedString::replace(qsizetype position, qsizetype length, const QString& text,
                               const QTextCharFormat& format)
{
    const qsizetype end = position + length;
    const qsizetype shift = text.size() - length;
    QList<QTextLayout::FormatRange> result;
    result.reserve(m_formats.size() + 2);
    bool inserted = false;
    auto insertNew = [&] {
        if (!inserted && !text.isEmpty() && !format.isEmpty())
            result.append({int(position), int(text.size()), format});
        inserted = true;
    };
    for (const QTextLayout::FormatRange& r : std::as_const(m_formats)) {
        const qsizetype rStart = r.start;
        const qsizetype rEnd = r.start + r.length;
        if (rEnd <= position) {
            result.append(r);
            continue;
        }
        // The part before the replaced characters keeps its place.
        if (rStart < position)
            result.append({r.start, int(position - rStart), r.format});
        if (rStart >= end)
            insertNew();
        else if (rEnd > end)
            insertNew();
        // The part after them moves by the change of length.
        if (rEnd > end) {
            const qsizetype tailStart = std::max(rStart, end);
            result.append({int(tailStart + shift), int(rEnd - tailStart), r.format});
        }
    }
    insertNew();
    m_string.replace(position, length, text);
    m_formats = std::move(result);
}

QTextCharFormat AttributedString::formatAt(qsizetype position) const
{
    for (const QTextLayout::FormatRange& r : m_formats)
        if (position >= r.start && position < r.start + r.length)
            return r.format;
    return {};
}

void AttributedString::writeTo(QTextDocument& document) const
{
    document.clear();
    QTextCursor cursor(&document);
    qsizetype at = 0;
    for (const QTextLayout::FormatRange& r : m_formats) {
        cursor.insertText(m_string.mid(at, r.start - at), QTextCharFormat());
        cursor.insertText(m_string.mid(r.start, r.length), r.format);
        at = r.start + r.length;
    }
    cursor.insertText(m_string.mid(at), QTextCharFormat());
}
