#pragma once

// The text layer of vCard values: unfolding and folding, QUOTED-PRINTABLE, charsets, caret
// escapes of parameter values and the backslash escapes of text values, per version.

#include "formats/vcard/vcardfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace VCardText {

// Removes every line break followed by one space or tab, with that character. With
// quotedPrintable, a break after '=' is a soft break and stays for the decoder.
QByteArray unfold(QByteArrayView content, bool quotedPrintable);

// Folds one logical line (without terminator) at 75 octets, never inside a UTF-8 sequence,
// and terminates it. 2.1 folds only at white space, which a value may not have, so 2.1 lines
// stay whole.
QByteArray fold(QByteArrayView line, QByteArrayView lineEnding, VCardVersion version);

// RFC 6868: ^n, ^^ and ^' in parameter values.
QByteArray decodeCaret(QByteArrayView value);

// Soft breaks removed, =XX decoded; malformed escapes are kept as written.
QByteArray decodeQuotedPrintable(QByteArrayView value);

// Bytes in the given charset (UTF-8 when empty or unknown) to text.
QString decodeCharset(QByteArrayView bytes, QByteArrayView charset);

// Splits at separators not escaped by a backslash; the parts keep their escapes.
QStringList splitEscaped(QStringView text, QChar separator);

// Resolves \\ \, \; \n \N (and the common \:) in 3.0 and 4.0, \\ and \; in 2.1; any other
// backslash stays as written.
QString unescape(QStringView text, VCardVersion version);

// Escapes a text value for the version, as UTF-8.
QByteArray escape(QStringView text, VCardVersion version);

} // namespace VCardText
