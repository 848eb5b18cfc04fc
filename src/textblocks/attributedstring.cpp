/*
 * Edits a text and its format ranges together so that the ranges keep pointing at the same
 * characters. Both replacing methods work out a new range list from the old positions, cutting
 * away what was replaced and shifting what follows, and store it together with the new string. The
 * list stays sorted and free of overlaps, which writeTo() needs because it walks the text once
 * from range to range.
 */
#include "textblocks/attributedstring.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

// Example: a range over characters 2 to 7, with 2 characters at position 4 replaced by 5, gives
// shift 3. The old format keeps 2 and 3, the new one covers 4 to 8, and the tail moves from 6 to 9
// with length 2. The replaced part must lie within the text, since shift is taken from length as
// given.
void AttributedString::replace(qsizetype position, qsizetype length, const QString& text,
                               const QTextCharFormat& format)
{
    const qsizetype end = position + length;
    const qsizetype shift = text.size() - length;
    QList<QTextLayout::FormatRange> result;
    result.reserve(m_formats.size() + 2);
    bool inserted = false;
    // May be called repeatedly but acts once. The flag is set even when there is no range to add.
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
        // The new range has to go in before the first part that lies behind the replaced
        // characters, or the order would break.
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
    // Needed when no old range reaches past the replaced characters.
    insertNew();
    m_string.replace(position, length, text);
    m_formats = std::move(result);
}

void AttributedString::replaceAll(const QString& needle, const QString& text,
                                  const QTextCharFormat& format)
{
    if (needle.isEmpty())
        return;
    QList<qsizetype> found;
    // Occurrences do not overlap: "aa" in "aaaa" is found at 0 and 2.
    for (qsizetype at = m_string.indexOf(needle); at >= 0;
         at = m_string.indexOf(needle, at + needle.size()))
        found.append(at);
    if (found.isEmpty())
        return;
    const qsizetype shift = text.size() - needle.size();
    QString string;
    string.reserve(m_string.size() + found.size() * shift);
    qsizetype from = 0;
    for (const qsizetype at : std::as_const(found)) {
        string.append(QStringView(m_string).mid(from, at - from)).append(text);
        from = at + needle.size();
    }
    string.append(QStringView(m_string).mid(from));

    // Old ranges keep what lies outside the occurrences, each part moved by the change of
    // length of the occurrences before it; each replacement gets the new format.
    const qsizetype n = needle.size();
    // Number of occurrences that start before the position, and so how many shifts apply to it.
    auto before = [&](qsizetype position) {
        return qsizetype(std::lower_bound(found.cbegin(), found.cend(), position) - found.cbegin());
    };
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(m_formats.size() + found.size());
    for (const QTextLayout::FormatRange& r : std::as_const(m_formats)) {
        qsizetype start = r.start;
        const qsizetype end = r.start + r.length;
        auto keep = [&](qsizetype from, qsizetype to) {
            if (from < to)
                formats.append({int(from + before(from) * shift), int(to - from), r.format});
        };
        // Starts at the first occurrence that ends after start. With n = 3 and start = 5, one at 3
        // still covers character 5, while one at 2 ends just before it.
        for (qsizetype k = before(start - n + 1); k < found.size() && found.at(k) < end; ++k) {
            keep(start, found.at(k));
            start = std::max(start, found.at(k) + n);
        }
        keep(start, end);
    }
    // Occurrence k has k replacements before it: with a needle of 2, a text of 7 and finds at 0
    // and 3, the new ranges start at 0 and 8.
    if (!text.isEmpty() && !format.isEmpty())
        for (qsizetype k = 0; k < found.size(); ++k)
            formats.append({int(found.at(k) + k * shift), int(text.size()), format});
    std::sort(formats.begin(), formats.end(),
              [](const auto& x, const auto& y) { return x.start < y.start; });
    m_string = std::move(string);
    m_formats = std::move(formats);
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
        // The empty format is passed explicitly so that text after a range does not take over that
        // range's format.
        cursor.insertText(m_string.mid(at, r.start - at), QTextCharFormat());
        cursor.insertText(m_string.mid(r.start, r.length), r.format);
        at = r.start + r.length;
    }
    cursor.insertText(m_string.mid(at), QTextCharFormat());
}
