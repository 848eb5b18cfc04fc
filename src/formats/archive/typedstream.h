#pragma once

// Reads the older, non-keyed archive form ("typedstream", as NSArchiver wrote it): a header,
// then groups of values, each group led by its type encoding. Objects carry their class chain
// and the values their class wrote, up to the end-of-object mark; strings, class names and
// objects are shared through two reference tables. The reader checks every length and
// reference, refuses reference cycles and deep nesting, and never reads past the data.

#include "platform/coding.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

struct TypedStreamObject;

struct TypedStreamValue
{
    enum class Kind
    {
        Nil,
        Integer,
        Real,
        Bytes,
        Class,
        Object,
        Array
    };
    Kind kind = Kind::Nil;
    qint64 integer = 0;
    double real = 0;
    // C strings, selectors, unshared strings and arrays of characters.
    QByteArray bytes;
    // For Class: the chain, the class itself first.
    QStringList classChain;
    std::shared_ptr<const TypedStreamObject> object;
    // Elements of other arrays and members of structures.
    QList<TypedStreamValue> elements;

    bool isObjectOfClass(const QString& name) const;
};

struct TypedStreamObject
{
    QStringList classChain;
    QList<TypedStreamValue> values;
};

namespace TypedStream {

// The top-level values of a stream, or nothing with *reason saying what is wrong with it.
std::optional<QList<TypedStreamValue>> read(const QByteArray& data, QString* reason);

// The elements of an NSArray or NSMutableArray object; nothing for anything else.
std::optional<QList<TypedStreamValue>> arrayElements(const TypedStreamValue& value);

// The plain value of a Foundation object: NSString as QString, NSNumber as a number, NSDate as
// a QDateTime in UTC, NSData as QByteArray, NSArray as QVariantList, NSDictionary (text keys)
// as QVariantMap. Nothing for nil, other classes, or once `budget` values have been made.
std::optional<QVariant> plainValue(const TypedStreamValue& value, qint64* budget);

} // namespace TypedStream

// Hands out the values an object wrote, in order, as the records' older coding asks for them.
class TypedStreamObjectDecoder final : public SequentialDecoder
{
public:
    TypedStreamObjectDecoder(const TypedStreamObject& object, qint64* budget)
        : m_object(object), m_budget(budget)
    {
    }
    std::optional<QVariantMap> decodeDictionary() override;
    // True once a dictionary was asked for where the object holds none.
    bool isDamaged() const { return m_damaged; }

private:
    const TypedStreamObject& m_object;
    qint64* m_budget;
    qsizetype m_next = 0;
    bool m_damaged = false;
};
