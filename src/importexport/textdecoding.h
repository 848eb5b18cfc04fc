#pragma once

// Turns the bytes of a text file into text, recognising the encoding: UTF-8 with or without a
// byte-order mark, UTF-16 and UTF-32 with one. Bytes that are not valid UTF-8 and carry no mark
// are read as Latin-1, so that every file gives some text and nothing is refused on a guess.

#include <QByteArray>
#include <QString>

namespace TextDecoding {

enum class Encoding
{
    Utf8,
    Utf8WithBom,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE,
    Latin1
};

struct Decoded
{
    QString text;
    Encoding encoding = Encoding::Utf8;
    // Set when bytes did not form valid text in the marked encoding and were replaced by U+FFFD.
    bool hadInvalidBytes = false;
};

// Every fallback and every replacement is logged with the source's name.
Decoded decode(const QByteArray& data, const QString& sourceName = {});

} // namespace TextDecoding
