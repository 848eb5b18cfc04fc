/*
 * Converts between the written form of a vCard line and its text; the functions share no state and
 * differ by version where the escapes do. Reading goes from bytes to text: unfold, then
 * decodeQuotedPrintable where it applies, decodeCharset, then splitEscaped before unescape.
 * Writing goes through escape, which returns UTF-8, and fold, which adds the line breaks.
 */
#include "formats/vcard/vcardtext.h"

#include <QStringDecoder>

namespace VCardText {

namespace {

// Length of the line break starting at i (CR* LF, or CR+), 0 if there is none.
qsizetype breakLength(QByteArrayView s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && s[j] == '\r')
        ++j;
    if (j < s.size() && s[j] == '\n')
        return j + 1 - i;
    return j - i;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

QByteArray unfold(QByteArrayView content, bool quotedPrintable)
{
    QByteArray out;
    out.reserve(content.size());
    qsizetype i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (c != '\r' && c != '\n') {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype n = breakLength(content, i);
        // A break after '=' is a soft break and is copied as it stands, because
        // decodeQuotedPrintable needs it to drop the '='.
        const bool soft = quotedPrintable && i > 0 && content[i - 1] == '=';
        const qsizetype after = i + n;
        // The break and exactly one blank go: "ab\r\n  cd" becomes "ab cd". A break with no blank
        // after it, as in an unindented base64 block, is kept.
        if (!soft && after < content.size() && (content[after] == ' ' || content[after] == '\t')) {
            i = after + 1;
            continue;
        }
        out.append(content.sliced(i, n));
        i = after;
    }
    return out;
}

QByteArray fold(QByteArrayView line, QByteArrayView lineEnding, VCardVersion version)
{
    constexpr qsizetype Limit = 75;
    QByteArray out;
    // 2.1 lines are never folded, whatever their length.
    if (version == VCardVersion::V21 || line.size() <= Limit) {
        out.reserve(line.size() + lineEnding.size());
        out.append(line);
        out.append(lineEnding);
        return out;
    }
    out.reserve(line.size() + (line.size() / 70 + 1) * (lineEnding.size() + 1));
    qsizetype pos = 0;
    bool first = true;
    while (pos < line.size()) {
        // Continuation lines spend one byte on the leading blank. 200 ASCII bytes come out as
        // pieces of 75, 74 and 51, each followed by the line ending.
        const qsizetype room = first ? Limit : Limit - 1;
        qsizetype cut = std::min(line.size(), pos + room);
        // Never split a UTF-8 sequence: back off to the start of the character.
        while (cut < line.size() && cut > pos + 1 && (uchar(line[cut]) & 0xC0) == 0x80)
            --cut;
        if (!first)
            out.append(' ');
        out.append(line.sliced(pos, cut - pos));
        out.append(lineEnding);
        pos = cut;
        first = false;
    }
    return out;
}

QByteArray decodeCaret(QByteArrayView value)
{
    if (!value.contains('^'))
        return value.toByteArray();
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '^' && i + 1 < value.size()) {
            const char n = value[i + 1];
            // Pairs are consumed from left to right, so "^^n" becomes "^n" and not a line break. A
            // caret before any other character, or at the end, stays.
            if (n == 'n' || n == 'N') {
                out.append('\n');
                ++i;
                continue;
            }
            if (n == '^' || n == '\'') {
                out.append(n == '^' ? '^' : '"');
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QByteArray decodeQuotedPrintable(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '=') {
            out.append(c);
            continue;
        }
        // A soft break: '=' then optional blanks and a line break, or '=' at the very end.
        qsizetype j = i + 1;
        while (j < value.size() && (value[j] == ' ' || value[j] == '\t'))
            ++j;
        if (j == value.size()) {
            i = j;
            continue;
        }
        if (const qsizetype n = breakLength(value, j); n > 0) {
            // Stops on the break's last byte; the loop's own increment then steps past it.
            i = j + n - 1;
            continue;
        }
        // Yields bytes, not characters: "=C3=A9" becomes the two bytes of one UTF-8 character,
        // which is why the charset is decoded afterwards. An '=' without two hex digits is kept
        // literally.
        if (i + 2 < value.size() && hexValue(value[i + 1]) >= 0 && hexValue(value[i + 2]) >= 0) {
            out.append(char(hexValue(value[i + 1]) * 16 + hexValue(value[i + 2])));
            i += 2;
            continue;
        }
        out.append(c);
    }
    return out;
}

QString decodeCharset(QByteArrayView bytes, QByteArrayView charset)
{
    if (charset.isEmpty() || charset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
        charset.compare("UTF8", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(charset.toByteArray().constData());
    // An unknown charset name falls back to UTF-8 and does not fail.
    if (!decoder.isValid())
        return QString::fromUtf8(bytes);
    return decoder.decode(bytes);
}

QStringList splitEscaped(QStringView text, QChar separator)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the escaped character, so "a\;b;c" splits into "a\;b" and "c". The parts keep
        // their backslashes: unescaping before the split would make an escaped separator look like
        // a real one.
        if (text[i] == u'\\') {
            ++i;
            continue;
        }
        if (text[i] == separator) {
            parts.append(text.sliced(start, i - start).toString());
            start = i + 1;
        }
    }
    // The rest is appended even when empty, so empty text gives one empty part and "a;" gives two.
    parts.append(text.sliced(std::min(start, text.size())).toString());
    return parts;
}

QString unescape(QStringView text, VCardVersion version)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        const QChar n = text[i + 1];
        // In 2.1 only the backslash and ';' can be escaped, so "C:\new" keeps its backslash there,
        // while 3.0 and 4.0 read a line break.
        if (n == u'\\' || n == u';') {
            out.append(n);
            ++i;
        } else if (version != VCardVersion::V21 && (n == u',' || n == u':')) {
            out.append(n);
            ++i;
        } else if (version != VCardVersion::V21 && (n == u'n' || n == u'N')) {
            out.append(u'\n');
            ++i;
        } else {
            // Only the backslash is written; the character after it is handled in the next round,
            // so unknown escapes come through whole.
            out.append(c);
        }
    }
    return out;
}

QByteArray escape(QStringView text, VCardVersion version)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || (version != VCardVersion::V21 && c == u',')) {
            out.append(u'\\');
            out.append(c);
        } else if (c == u'\n') {
            // unescape reads no "\n" in 2.1, so a line break becomes a space there. CRs are
            // dropped, which makes CRLF count as one break.
            out.append(version == VCardVersion::V21 ? QStringLiteral(" ") : QStringLiteral("\\n"));
        } else if (c != u'\r') {
            out.append(c);
        }
    }
    return out.toUtf8();
}

} // namespace VCardText
