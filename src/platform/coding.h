#pragma once

// The two archive codings a record can be read from and written to: the keyed form of the
// current list file, and the sequential form of older files whose record body is a dictionary.
// The list-file layer implements them over real archives; records see only these interfaces.

#include "platform/datecomponents.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// Reads named entries of one archived object under secure decoding: asking for an entry as a
// kind it does not hold makes the whole read fail (the decoder remembers that), and yields nothing.
class KeyedDecoder
{
public:
    virtual ~KeyedDecoder() = default;
    virtual bool containsValueForKey(const QString& key) const = 0;
    virtual std::optional<QString> decodeStringForKey(const QString& key) = 0;
    // An absent entry reads as false.
    virtual bool decodeBoolForKey(const QString& key) = 0;
    virtual std::optional<DateComponents> decodeDateComponentsForKey(const QString& key) = 0;
};

class KeyedEncoder
{
public:
    virtual ~KeyedEncoder() = default;
    virtual void encodeObject(const QString& value, const QString& key) = 0;
    virtual void encodeObject(const DateComponents& value, const QString& key) = 0;
    virtual void encodeBool(bool value, const QString& key) = 0;
};

// Reads the objects of an older, non-keyed archive in stream order.
class SequentialDecoder
{
public:
    virtual ~SequentialDecoder() = default;
    // The next object as a dictionary of plain values (QString, numbers, QDateTime for moments);
    // nothing when the next object is not a dictionary.
    virtual std::optional<QVariantMap> decodeDictionary() = 0;
};
