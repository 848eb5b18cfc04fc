/*
 * Turns the bytes of a file into text and tells which encoding they were taken for. decode() looks
 * for a byte-order mark first and hands marked data to decodeMarked(), which uses decodeWide() for
 * the wide encodings and Qt's decoder for UTF-8; invalid parts are replaced, flagged in the result
 * and logged. Data without a mark is tried as UTF-8 and, if that has errors, read again as
 * Latin-1. There is no failure result: the caller gets a text in either case.
 */
#include "importexport/textdecoding.h"

#include "platform/logging.h"

#include <QStringDecoder>

namespace TextDecoding {

namespace {

// The length is kept beside the bytes because the UTF-32 marks contain zero bytes, at which a
// plain C string would end.
struct Mark
{
    const char* bytes;
    int length;
    Encoding encoding;
};

// The UTF-32 little-endian mark begins with the UTF-16 one, so it is looked for first.
constexpr Mark marks[] = {
    {"\xEF\xBB\xBF", 3, Encoding::Utf8WithBom}, {"\xFF\xFE\x00\x00", 4, Encoding::Utf32LE},
    {"\x00\x00\xFE\xFF", 4, Encoding::Utf32BE}, {"\xFF\xFE", 2, Encoding::Utf16LE},
    {"\xFE\xFF", 2, Encoding::Utf16BE},
};

// Builds the unit by value, so the byte order of the machine does not matter. The bytes 01 42 give
// 0x0142 read as big-endian and 0x4201 as little-endian.
quint32 unitAt(const uchar* p, int width, bool bigEndian)
{
    quint32 unit = 0;
    for (int i = 0; i < width; ++i)
        unit |= quint32(p[bigEndian ? width - 1 - i : i]) << (8 * i);
    return unit;
}

// UTF-16 and UTF-32 are decoded here rather than by Qt's decoders, which pass unpaired
// surrogates and code points beyond U+10FFFF through without saying so. Whatever is not a
// character becomes U+FFFD.
QString decodeWide(QByteArrayView data, int width, bool bigEndian, bool* invalid)
{
    QString text;
    text.reserve(data.size() / width + 1);
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const qsizetype units = data.size() / width;
    for (qsizetype i = 0; i < units; ++i) {
        quint32 code = unitAt(p + i * width, width, bigEndian);
        // A high surrogate with a low one after it is a valid pair and is copied as it stands, the
        // extra step skipping the low half. The test against units keeps the look ahead inside the
        // data; a high surrogate in the last unit falls through and is replaced.
        if (width == 2 && QChar::isHighSurrogate(code) && i + 1 < units) {
            const quint32 low = unitAt(p + (i + 1) * width, width, bigEndian);
            if (QChar::isLowSurrogate(low)) {
                text.append(QChar(char16_t(code)));
                text.append(QChar(char16_t(low)));
                ++i;
                continue;
            }
        }
        // In UTF-16 just the unpaired surrogates get here. In UTF-32 a surrogate is invalid even
        // when its partner follows, as the branch above is for width 2.
        if (code > 0x10FFFF || QChar::isSurrogate(code)) {
            *invalid = true;
            code = QChar::ReplacementCharacter;
        }
        // Two-byte units cannot exceed 0xFFFF, so this concerns UTF-32 alone: 0x1F600 becomes the
        // pair D83D DE00.
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(char16_t(code)));
        }
    }
    // Bytes too few for a whole unit were not reached by the loop. Five bytes of UTF-16 give two
    // units and one U+FFFD for the byte left over.
    if (data.size() % width != 0) {
        *invalid = true;
        text.append(QChar(QChar::ReplacementCharacter));
    }
    return text;
}

QString decodeMarked(QByteArrayView data, Encoding encoding, bool* invalid)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return decodeWide(data, 2, false, invalid);
    case Encoding::Utf16BE:
        return decodeWide(data, 2, true, invalid);
    case Encoding::Utf32LE:
        return decodeWide(data, 4, false, invalid);
    case Encoding::Utf32BE:
        return decodeWide(data, 4, true, invalid);
    // Of the encodings in marks, this leaves UTF-8 with its mark.
    default:
        break;
    }
    // The mark is cut off already; a second one is text and stays.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(data);
    *invalid = decoder.hasError();
    return text;
}

const char* name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf8WithBom:
        return "UTF-8 (with byte-order mark)";
    case Encoding::Utf16LE:
        return "UTF-16LE";
    case Encoding::Utf16BE:
        return "UTF-16BE";
    case Encoding::Utf32LE:
        return "UTF-32LE";
    case Encoding::Utf32BE:
        return "UTF-32BE";
    case Encoding::Latin1:
        return "Latin-1";
    }
    return "?";
}

} // namespace

Decoded decode(const QByteArray& data, const QString& sourceName)
{
    Decoded result;
    for (const Mark& mark : marks) {
        if (!data.startsWith(QByteArrayView(mark.bytes, mark.length)))
            continue;
        result.encoding = mark.encoding;
        result.text = decodeMarked(QByteArrayView(data).sliced(mark.length), mark.encoding,
                                   &result.hadInvalidBytes);
        if (result.hadInvalidBytes)
            qCWarning(lcApp).noquote()
                << "TextDecoding::decode:" << sourceName << "is not valid" << name(mark.encoding)
                << "text; invalid bytes were replaced";
        return result;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    result.text = utf8(data);
    if (!utf8.hasError())
        return result;
    qCWarning(lcApp).noquote() << "TextDecoding::decode:" << sourceName
                               << "is not valid UTF-8 and has no byte-order mark; read as Latin-1";
    // The first attempt's text is discarded. Latin-1 maps each byte to the code point of the same
    // value, so this cannot fail: E9 becomes U+00E9.
    result.text = QString::fromLatin1(data);
    result.encoding = Encoding::Latin1;
    return result;
}

} // namespace TextDecoding
