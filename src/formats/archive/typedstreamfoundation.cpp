// The Foundation classes of the older archive form, read from the values their objects wrote.

#include "formats/archive/typedstream.h"
#include "formats/archive/utf8text.h"

#include <QTimeZone>

namespace {

// The whole chain is searched, not just its first entry, so an instance of a subclass matches
// through its ancestor. Without b, one name is tested.
bool chainHas(const QStringList& chain, const char* a, const char* b = nullptr)
{
    return chain.contains(QLatin1String(a)) || (b && chain.contains(QLatin1String(b)));
}

// Reference date of the older form: 2001-01-01 00:00:00 UTC.
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return date;
}

} // namespace

// The first value must be the count of the rest: values 2, x, y pass since 2 equals 3 - 1, and
// yield x and y. A lone 0 is an empty array and yields an empty list, which callers must tell
// apart from nothing.
std::optional<QList<TypedStreamValue>> TypedStream::arrayElements(const TypedStreamValue& value)
{
    if (value.kind != TypedStreamValue::Kind::Object || !value.object ||
        !chainHas(value.object->classChain, "NSArray", "NSMutableArray"))
        return std::nullopt;
    const QList<TypedStreamValue>& v = value.object->values;
    if (v.isEmpty() || v.constFirst().kind != TypedStreamValue::Kind::Integer ||
        v.constFirst().integer != v.size() - 1)
        return std::nullopt;
    return v.mid(1);
}

// Calls itself for array elements, dictionary keys and items, all drawing on the one budget. It is
// charged before any check, so refused values cost too and a heavily shared object cannot unfold
// without end.
std::optional<QVariant> TypedStream::plainValue(const TypedStreamValue& value, qint64* budget)
{
    if (--*budget < 0 || value.kind != TypedStreamValue::Kind::Object || !value.object)
        return std::nullopt;
    const QStringList& chain = value.object->classChain;
    const QList<TypedStreamValue>& v = value.object->values;
    using Kind = TypedStreamValue::Kind;

    if (chainHas(chain, "NSString", "NSMutableString")) {
        if (v.size() != 1 || v.constFirst().kind != Kind::Bytes)
            return std::nullopt;
        return textOfUtf8(v.constFirst().bytes.constData(), v.constFirst().bytes.size());
    }
    if (chainHas(chain, "NSNumber")) {
        // The scalar's type as a C string, then the scalar.
        if (v.size() != 2 || v.at(0).kind != Kind::Bytes)
            return std::nullopt;
        if (v.at(1).kind == Kind::Integer)
            return QVariant(v.at(1).integer);
        if (v.at(1).kind == Kind::Real)
            return QVariant(v.at(1).real);
        return std::nullopt;
    }
    if (chainHas(chain, "NSDate")) {
        if (v.size() != 1 || v.constFirst().kind != Kind::Real)
            return std::nullopt;
        // The comparison is negated so that NaN is refused as well. At the limit, 9.0e15 seconds
        // make 9.0e18 milliseconds, which still fits the signed 64-bit count.
        const double seconds = v.constFirst().real;
        // Beyond about ±290 million years a moment has no millisecond count.
        if (!(seconds > -9.0e15 && seconds < 9.0e15))
            return std::nullopt;
        return referenceDate().addMSecs(qint64(seconds * 1000.0));
    }
    if (chainHas(chain, "NSData", "NSMutableData")) {
        if (v.size() != 2 || v.at(0).kind != Kind::Integer || v.at(1).kind != Kind::Bytes ||
            v.at(0).integer != v.at(1).bytes.size())
            return std::nullopt;
        return v.at(1).bytes;
    }
    // An array whose count is wrong gives nothing here and drops through to the final refusal. One
    // element without a plain value refuses the whole array.
    if (const auto elements = arrayElements(value)) {
        QVariantList list;
        for (const TypedStreamValue& e : *elements) {
            const auto plain = plainValue(e, budget);
            if (!plain)
                return std::nullopt;
            list.append(*plain);
        }
        return list;
    }
    if (chainHas(chain, "NSDictionary", "NSMutableDictionary")) {
        // The count is of pairs: two entries mean five values, as 2 * 2 equals 5 - 1. Keys and
        // items then alternate from index 1, and a repeated key keeps its last item.
        if (v.isEmpty() || v.constFirst().kind != Kind::Integer ||
            v.constFirst().integer * 2 != v.size() - 1)
            return std::nullopt;
        QVariantMap map;
        for (qsizetype i = 1; i + 1 < v.size(); i += 2) {
            const auto key = plainValue(v.at(i), budget);
            const auto item = plainValue(v.at(i + 1), budget);
            if (!key || !item || key->metaType().id() != QMetaType::QString)
                return std::nullopt;
            map.insert(key->toString(), *item);
        }
        return map;
    }
    return std::nullopt;
}

// Each call uses up one value, even one that turns out not to be a dictionary, so the next call
// moves on. Nil or a spent budget counts as damage too, and the damage mark is not cleared again.
std::optional<QVariantMap> TypedStreamObjectDecoder::decodeDictionary()
{
    if (m_next >= m_object.values.size()) {
        m_damaged = true;
        return std::nullopt;
    }
    const auto plain = TypedStream::plainValue(m_object.values.at(m_next++), m_budget);
    if (!plain || plain->metaType().id() != QMetaType::QVariantMap) {
        m_damaged = true;
        return std::nullopt;
    }
    return plain->toMap();
}
