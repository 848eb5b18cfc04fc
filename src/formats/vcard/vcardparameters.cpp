// Parameters of a content line: split at ';' outside quotes, values at ',', with the names
// that bare 2.1 parameters imply and the caret escapes of 3.0 and 4.0.

#include "formats/vcard/vcardfile.h"
#include "formats/vcard/vcardtext.h"

bool VCardParameter::hasValue(QByteArrayView value) const
{
    for (const QByteArray& v : values)
        if (v.compare(value, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<VCardParameter> VCardLine::parameters(VCardVersion version) const
{
    QList<VCardParameter> result;
    if (params.isEmpty())
        return result;
    // Split at ';' outside quotes.
    qsizetype start = 0;
    bool quoted = false;
    // Runs one step past the last byte, so that the end closes the last parameter as a ';' would,
    // even inside an open quote.
    for (qsizetype i = 0; i <= params.size(); ++i) {
        if (i < params.size()) {
            if (params[i] == '"')
                quoted = !quoted;
            if (params[i] != ';' || quoted)
                continue;
        }
        const QByteArrayView text = params.sliced(start, i - start);
        start = i + 1;
        // Doubled or trailing semicolons yield no parameter.
        if (text.trimmed().isEmpty())
            continue;
        VCardParameter p;
        p.text = text;
        const qsizetype eq = text.indexOf('=');
        QByteArrayView rawValue;
        if (eq < 0) {
            p.bare = true;
            const QByteArray upper = text.trimmed().toByteArray().toUpper();
            // TEL;HOME reads as TYPE=HOME, and PHOTO;BASE64 as ENCODING=BASE64. Any word not
            // listed here becomes a TYPE.
            const bool encoding = upper == "BASE64" || upper == "QUOTED-PRINTABLE" ||
                                  upper == "8BIT" || upper == "7BIT" || upper == "B";
            p.name = encoding ? "ENCODING" : "TYPE";
            rawValue = text.trimmed();
        } else {
            // Only the first '=' splits; further ones belong to the value.
            p.name = text.first(eq).trimmed().toByteArray().toUpper();
            rawValue = text.sliced(eq + 1);
        }
        // A value list: comma-separated, each item possibly quoted.
        QByteArray item;
        bool inQuotes = false;
        for (qsizetype k = 0; k <= rawValue.size(); ++k) {
            // A comma is supplied after the last byte to close the last item, so "TYPE=" yields
            // one empty value. TYPE="voice,home" gives two values, X="a,b" the single value a,b.
            const char c = k < rawValue.size() ? rawValue[k] : ',';
            if (c == '"') {
                inQuotes = !inQuotes;
                continue;
            }
            // TYPE and SORT-AS are lists even inside quotes ("voice,home").
            if (c == ',' && (!inQuotes || p.name == "TYPE" || p.name == "SORT-AS")) {
                // Decoding comes after the split, so a quote or line break made from a caret
                // escape is never taken for syntax. In 2.1 the caret is an ordinary character.
                if (version != VCardVersion::V21)
                    item = VCardText::decodeCaret(item);
                p.values.append(item);
                item.clear();
                continue;
            }
            item.append(c);
        }
        result.append(std::move(p));
    }
    return result;
}
