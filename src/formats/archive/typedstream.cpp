/*
 * Decodes a typedstream into a flat list of values, one for each type named by its top-level
 * groups. The header settles the byte order; after it, each group is a type encoding followed by
 * its values, and an object's contents are groups again, so readGroup, value and object call one
 * another. All of them move one shared position and fill two tables, one of strings and one of
 * classes, C strings and objects. Later references are plain indexes into those tables, so entries
 * must be added in exactly the order of the stream. Any error is thrown as a Failure and ends the
 * whole read without a partial result.
 */
#include "formats/archive/typedstream.h"

#include <QTimeZone>
#include <cstring>
#include <variant>

namespace {

// Limits the recursion of value, object, classChain and skipType, whose depth is otherwise set by
// the data.
constexpr int MaxNesting = 256;

// Head bytes are compared as signed numbers: 0x80 to 0x91 are -128 to -111. What remains, -110 to
// 127, stands for itself as a one-byte integer.
enum Tag : qint8
{
    Integer2 = qint8(0x81),
    Integer4 = qint8(0x82),
    Floating = qint8(0x83),
    New = qint8(0x84),
    Nil = qint8(0x85),
    EndOfObject = qint8(0x86),
    Integer8 = qint8(0x87),
    FirstTag = qint8(0x80),
    LastTag = qint8(0x91),
};
// The first reference number is the value just above the tag range.
constexpr qint64 FirstReference = qint64(LastTag) + 1;

struct Failure
{
    QString reason;
};

class Reader
{
public:
    // Every value costs one unit of the budget, so that nested array types whose counts
    // multiply cannot make more values than a few per byte of data.
    explicit Reader(const QByteArray& data) : m_data(data), m_budget(8 * qint64(data.size()) + 1024)
    {
    }

    // Good for one call, since the position and both tables are not reset. Data that ends inside a
    // group fails.
    QList<TypedStreamValue> readAll()
    {
        readHeader();
        QList<TypedStreamValue> values;
        while (m_pos < m_data.size())
            readGroup(values, 0);
        return values;
    }

private:
    // The position reported is that of the cursor, which is often already past the byte that
    // caused the failure.
    [[noreturn]] void fail(const QString& why) const
    {
        throw Failure{QStringLiteral("%1 at byte %2").arg(why).arg(m_pos)};
    }

    quint8 byte()
    {
        if (m_pos >= m_data.size())
            fail(QStringLiteral("unexpected end of data"));
        return quint8(m_data.at(m_pos++));
    }
    quint8 peek() const
    {
        if (m_pos >= m_data.size())
            fail(QStringLiteral("unexpected end of data"));
        return quint8(m_data.at(m_pos));
    }
    QByteArray take(qint64 n)
    {
        // Compares with the bytes left instead of adding n to the position, which could overflow
        // for a huge length. Negative lengths stop here too, so callers need not test them.
        if (n < 0 || n > m_data.size() - m_pos)
            fail(QStringLiteral("length %1 beyond the data").arg(n));
        const QByteArray out = m_data.mid(m_pos, qsizetype(n));
        m_pos += qsizetype(n);
        return out;
    }
    // Puts the most significant byte first whatever the stream's order. The bytes 01 02 give 258
    // in a big-endian stream and 513 in a little-endian one.
    quint64 fixed(int bytes)
    {
        const QByteArray raw = take(bytes);
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const int at = m_bigEndian ? i : bytes - 1 - i;
            v = (v << 8) | quint8(raw.at(at));
        }
        return v;
    }

    // An integer that begins with the given head byte.
    qint64 integerWithHead(qint8 head)
    {
        // The casts restore the sign at the stored width: a two-byte FF FE is -2, not 65534.
        switch (head) {
        case Integer2:
            return qint16(fixed(2));
        case Integer4:
            return qint32(fixed(4));
        case Integer8:
            return qint64(fixed(8));
        default:
            if (head >= FirstTag && head <= LastTag)
                fail(QStringLiteral("tag %1 where an integer belongs").arg(quint8(head)));
            return head;
        }
    }
    qint64 integer() { return integerWithHead(qint8(byte())); }

    // Turns a head into a table index by counting from -110: 0x92 is index 0 and 0x95 is index 3.
    // A two- or four-byte number may lie below -110 and give a negative index, so callers test
    // both ends of the range.
    qint64 referenceWithHead(qint8 head)
    {
        if (head == Integer2 || head == Integer4)
            return integerWithHead(head) - FirstReference;
        if (head >= FirstTag && head <= LastTag)
            fail(QStringLiteral("tag %1 where a reference belongs").arg(quint8(head)));
        return qint64(head) - FirstReference;
    }

    QByteArray unsharedString() { return take(integer()); }

    // A shared string: new (then kept in the string table), nil, or a reference to it.
    std::optional<QByteArray> sharedString()
    {
        // Nil gives no string at all, which is distinct from an empty one. Every new string takes
        // the next index, even if the same text is already in the table.
        const qint8 head = qint8(byte());
        if (head == Nil)
            return std::nullopt;
        if (head == New) {
            m_strings.append(unsharedString());
            return m_strings.constLast();
        }
        const qint64 ref = referenceWithHead(head);
        if (ref < 0 || ref >= m_strings.size())
            fail(QStringLiteral("shared string %1 out of range").arg(ref));
        return m_strings.at(qsizetype(ref));
    }

    void readHeader()
    {
        if (byte() != 4)
            fail(QStringLiteral("unknown streamer version"));
        // The byte order is not known yet, but both signatures are 11 bytes long and that length
        // fits in the head byte. The order must be set before the system version, which may take
        // several bytes.
        const QByteArray signature = take(integer());
        if (signature == "typedstream")
            m_bigEndian = true;
        else if (signature == "streamtyped")
            m_bigEndian = false;
        else
            fail(QStringLiteral("not a typedstream"));
        integer(); // the system version
    }

    // The three kinds share one numbering. The alternative held tells them apart, so a reference
    // of the wrong kind is refused.
    struct Entry
    {
        // A class chain, a C string, or an object (null while it is being read).
        std::variant<QStringList, QByteArray, std::shared_ptr<const TypedStreamObject>> value;
    };

    // Returns the class name followed by those of its superclasses, for instance NSMutableString,
    // NSString, NSObject. Nil ends the chain and gives an empty list.
    QStringList classChain(int depth)
    {
        if (depth > MaxNesting)
            fail(QStringLiteral("class chain too deep"));
        const qint8 head = qint8(byte());
        if (head == Nil)
            return {};
        if (head == New) {
            // The slot is taken before the superclass is read, because the recursion adds its own
            // entries: a class at 0 has its superclass at 1. The empty chain marks the class as
            // unfinished.
            const qsizetype slot = m_objects.size();
            m_objects.append(Entry{QStringList()});
            const auto name = sharedString();
            if (!name || name->isEmpty())
                fail(QStringLiteral("class without a name"));
            integer(); // the class version; any is accepted
            QStringList chain{QString::fromUtf8(*name)};
            chain += classChain(depth + 1);
            // Reached by index, as the recursion may have moved the table's storage.
            m_objects[slot].value = chain;
            return chain;
        }
        const qint64 ref = referenceWithHead(head);
        if (ref < 0 || ref >= m_objects.size() ||
            !std::holds_alternative<QStringList>(m_objects.at(qsizetype(ref)).value))
            fail(QStringLiteral("class reference %1 is not a class").arg(ref));
        const QStringList chain = std::get<QStringList>(m_objects.at(qsizetype(ref)).value);
        // A finished chain holds at least the class's own name, so an empty one means that the
        // class is still being read.
        if (chain.isEmpty())
            fail(QStringLiteral("class %1 refers to itself").arg(ref));
        return chain;
    }

    TypedStreamValue object(int depth)
    {
        if (depth > MaxNesting)
            fail(QStringLiteral("objects nested too deeply"));
        TypedStreamValue v;
        const qint8 head = qint8(byte());
        if (head == Nil)
            return v;
        v.kind = TypedStreamValue::Kind::Object;
        if (head != New) {
            const qint64 ref = referenceWithHead(head);
            if (ref < 0 || ref >= m_objects.size())
                fail(QStringLiteral("object reference %1 out of range").arg(ref));
            const auto* o = std::get_if<std::shared_ptr<const TypedStreamObject>>(
                &m_objects.at(qsizetype(ref)).value);
            if (!o)
                fail(QStringLiteral("reference %1 is not an object").arg(ref));
            if (!*o)
                fail(QStringLiteral("object %1 contains itself").arg(ref));
            // Every reference shares the one object, so contents that are referred to often are
            // not copied.
            v.object = *o;
            return v;
        }
        // The object's number is taken before its class chain.
        const qsizetype slot = m_objects.size();
        // The null pointer marks the object as still being read; a reference to it from its own
        // contents is refused above.
        m_objects.append(Entry{std::shared_ptr<const TypedStreamObject>()});
        auto built = std::make_shared<TypedStreamObject>();
        built->classChain = classChain(depth + 1);
        if (built->classChain.isEmpty())
            fail(QStringLiteral("object without a class"));
        // Only peeks, because any other byte is the head of the next group's type string and must
        // be left for readGroup. The end mark is stepped over after the loop.
        while (qint8(peek()) != EndOfObject)
            readGroup(built->values, depth + 1);
        ++m_pos;
        m_objects[slot].value = std::shared_ptr<const TypedStreamObject>(built);
        v.object = built;
        return v;
    }

    TypedStreamValue cString()
    {
        TypedStreamValue v;
        const qint8 head = qint8(byte());
        if (head == Nil)
            return v;
        v.kind = TypedStreamValue::Kind::Bytes;
        if (head == New) {
            // There are two levels here: the C string takes a number in the object table, while
            // its text is a shared string that may be new or already known.
            const auto s = sharedString();
            if (!s)
                fail(QStringLiteral("C string without contents"));
            m_objects.append(Entry{*s});
            v.bytes = *s;
            return v;
        }
        const qint64 ref = referenceWithHead(head);
        if (ref < 0 || ref >= m_objects.size() ||
            !std::holds_alternative<QByteArray>(m_objects.at(qsizetype(ref)).value))
            fail(QStringLiteral("C string reference %1 out of range").arg(ref));
        v.bytes = std::get<QByteArray>(m_objects.at(qsizetype(ref)).value);
        return v;
    }

    TypedStreamValue real(char type)
    {
        TypedStreamValue v;
        v.kind = TypedStreamValue::Kind::Real;
        const qint8 head = qint8(byte());
        // The type letter gives the width only behind the Floating tag. A 3.0 may also be the
        // single byte 03, which is read as an integer and converted.
        if (head == Floating) {
            if (type == 'f') {
                const quint32 bits = quint32(fixed(4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                v.real = f;
            } else {
                const quint64 bits = fixed(8);
                std::memcpy(&v.real, &bits, sizeof v.real);
            }
        } else {
            // Integral values may be written as integers.
            v.real = double(integerWithHead(head));
        }
        return v;
    }

    // One value of the type that begins at types[*at]; *at moves past it.
    TypedStreamValue value(const QByteArray& types, qsizetype* at, int depth)
    {
        if (depth > MaxNesting)
            fail(QStringLiteral("values nested too deeply"));
        // Depth and data length alone do not bound the work, since an empty structure reads no
        // bytes. For 100 bytes of data the budget is 1824 values, so "[90[90{}]]", which asks for
        // over 8100, is stopped.
        if (--m_budget < 0)
            fail(QStringLiteral("more values than the data can hold"));
        if (*at >= types.size())
            fail(QStringLiteral("type encoding ends early"));
        const char type = types.at((*at)++);
        TypedStreamValue v;
        switch (type) {
        case 'c':
        case 'C':
        case 's':
        case 'S':
        case 'i':
        case 'I':
        case 'l':
        case 'L':
        case 'q':
        case 'Q':
        case 'B':
            // These letters share one encoding whose head byte gives the width, so the letter
            // plays no part in reading the number.
            v.kind = TypedStreamValue::Kind::Integer;
            v.integer = integer();
            return v;
        case 'f':
        case 'd':
            return real(type);
        case '*':
            return cString();
        case '@':
            return object(depth + 1);
        case '#': {
            const QStringList chain = classChain(depth + 1);
            // A nil class leaves the value as it was constructed, as nil strings and nil objects
            // do.
            if (!chain.isEmpty()) {
                v.kind = TypedStreamValue::Kind::Class;
                v.classChain = chain;
            }
            return v;
        }
        case ':':
        case '%': {
            if (const auto s = sharedString()) {
                v.kind = TypedStreamValue::Kind::Bytes;
                v.bytes = *s;
            }
            return v;
        }
        // This text is not added to the string table, so it takes no number and cannot be referred
        // to later.
        case '+':
            v.kind = TypedStreamValue::Kind::Bytes;
            v.bytes = unsharedString();
            return v;
        case '[': {
            qint64 count = 0;
            while (*at < types.size() && types.at(*at) >= '0' && types.at(*at) <= '9') {
                // Tested after every digit, so the count is never larger than the data before it
                // is multiplied and cannot overflow. Without digits it stays 0.
                count = count * 10 + (types.at(*at) - '0');
                if (count > m_data.size())
                    fail(QStringLiteral("array longer than the data"));
                ++*at;
            }
            // Arrays of characters are stored as raw bytes without a head for each: "[4c]" takes
            // exactly four bytes and costs one unit of the budget.
            if (*at < types.size() && (types.at(*at) == 'c' || types.at(*at) == 'C') &&
                *at + 1 < types.size() && types.at(*at + 1) == ']') {
                *at += 2;
                v.kind = TypedStreamValue::Kind::Bytes;
                v.bytes = take(count);
                return v;
            }
            v.kind = TypedStreamValue::Kind::Array;
            // Each element reads the same stretch of the encoding, so the position goes back to
            // its start. In "[3i]" that is index 2, and every pass ends at index 3, on the closing
            // bracket.
            const qsizetype elementStart = *at;
            for (qint64 i = 0; i < count; ++i) {
                *at = elementStart;
                v.elements.append(value(types, at, depth + 1));
            }
            // With no elements the loop has not moved past the element type, and the test for the
            // bracket would fail.
            if (count == 0)
                skipType(types, at, depth + 1);
            if (*at >= types.size() || types.at(*at) != ']')
                fail(QStringLiteral("malformed array type"));
            ++*at;
            return v;
        }
        // The name up to '=' is dropped and the fields become elements: "{P=ff}" gives two reals.
        // Without '=' the name runs to the brace and there are no elements.
        case '{': {
            v.kind = TypedStreamValue::Kind::Array;
            while (*at < types.size() && types.at(*at) != '=' && types.at(*at) != '}')
                ++*at;
            if (*at < types.size() && types.at(*at) == '=')
                ++*at;
            while (*at < types.size() && types.at(*at) != '}')
                v.elements.append(value(types, at, depth + 1));
            if (*at >= types.size())
                fail(QStringLiteral("malformed structure type"));
            ++*at;
            return v;
        }
        // The length of an unknown type cannot be told, so reading could not go on behind it.
        default:
            fail(QStringLiteral("unknown type '%1'").arg(QLatin1Char(type)));
        }
    }

    // Moves past one type without reading a value (for arrays of no elements).
    void skipType(const QByteArray& types, qsizetype* at, int depth)
    {
        // Needs no budget, because every call uses up at least one character of the encoding.
        if (depth > MaxNesting || *at >= types.size())
            fail(QStringLiteral("malformed type encoding"));
        const char type = types.at((*at)++);
        if (type == '[') {
            while (*at < types.size() && types.at(*at) >= '0' && types.at(*at) <= '9')
                ++*at;
            skipType(types, at, depth + 1);
            if (*at >= types.size() || types.at(*at) != ']')
                fail(QStringLiteral("malformed array type"));
            ++*at;
        } else if (type == '{') {
            // Must move exactly as value does for a structure, or an empty array would leave the
            // position at the wrong character.
            while (*at < types.size() && types.at(*at) != '=' && types.at(*at) != '}')
                ++*at;
            if (*at < types.size() && types.at(*at) == '=')
                ++*at;
            while (*at < types.size() && types.at(*at) != '}')
                skipType(types, at, depth + 1);
            if (*at >= types.size())
                fail(QStringLiteral("malformed structure type"));
            ++*at;
        }
    }

    void readGroup(QList<TypedStreamValue>& out, int depth)
    {
        // Holds its own copy of the encoding, as reading the values can add strings and move the
        // table. An encoding "i@" adds two values to the output, an integer and an object.
        const auto types = sharedString();
        if (!types || types->isEmpty())
            fail(QStringLiteral("group without a type encoding"));
        qsizetype at = 0;
        while (at < types->size())
            out.append(value(*types, &at, depth));
    }

    // Only a reference, so the bytes must outlive the reader.
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    qint64 m_budget;
    bool m_bigEndian = false;
    // Both tables only grow while reading; removing or reordering an entry would shift what later
    // references mean.
    QList<QByteArray> m_strings;
    QList<Entry> m_objects;
};

} // namespace

bool TypedStreamValue::isObjectOfClass(const QString& name) const
{
    // Looks through the whole chain, so an NSMutableString also answers to NSString.
    return kind == Kind::Object && object && object->classChain.contains(name);
}

std::optional<QList<TypedStreamValue>> TypedStream::read(const QByteArray& data, QString* reason)
{
    // Only a Failure is turned into an empty result; other exceptions, such as one for lack of
    // memory, pass to the caller. The reason may be null and is left alone on success.
    try {
        Reader reader(data);
        return reader.readAll();
    } catch (const Failure& f) {
        if (reason)
            *reason = f.reason;
        return std::nullopt;
    }
}
