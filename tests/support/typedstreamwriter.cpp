/*
 * Builds a typedstream archive in memory, with a header from the constructor and everything after
 * it appended in call order. The Foundation methods are put together from the low-level ones: a
 * group's type encoding, then the object with its class chain, its contents and an end tag.
 * Strings are numbered in one table; objects, classes and C strings share a second counter. A
 * repeat is written as a number, so a skipped or extra count makes later references point to the
 * wrong entry.
 */
#include "typedstreamwriter.h"

#include <QTimeZone>
#include <cstring>

TypedStreamWriter::TypedStreamWriter(bool bigEndian) : m_bigEndian(bigEndian)
{
    byte(4);
    const QByteArray signature = bigEndian ? "typedstream" : "streamtyped";
    integer(signature.size());
    m_out.append(signature);
    integer(1000);
}

void TypedStreamWriter::fixed(quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        // For two bytes the shifts are 8 then 0 in big-endian order, and 0 then 8 in little-endian
        // order.
        const int shift = m_bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        byte(quint8(value >> shift));
    }
}

void TypedStreamWriter::integer(qint64 value)
{
    // One byte holds -110 to 127, because the bytes 0x80 to 0x91, which would be -128 to -111, are
    // kept for tags. So -111 already takes the two-byte form.
    if (value >= -110 && value <= 127) {
        byte(quint8(qint8(value)));
    } else if (value >= -32768 && value <= 32767) {
        byte(0x81);
        // For example, 1000 is 0x03E8 and gives 81 E8 03 in little-endian order, 81 03 E8 in
        // big-endian order.
        fixed(quint64(value), 2);
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        byte(0x82);
        fixed(quint64(value), 4);
    } else {
        byte(0x87);
        fixed(quint64(value), 8);
    }
}

void TypedStreamWriter::rawDouble(double value)
{
    byte(0x83);
    quint64 bits;
    // Copies the bit pattern unchanged, so that fixed() can write it in the stream's byte order.
    std::memcpy(&bits, &value, sizeof bits);
    fixed(bits, 8);
}

void TypedStreamWriter::reference(int number)
{
    // References count from just above the tag range (0x92); large ones take an integer form.
    const qint64 encoded = qint64(number) - 110;
    // Number 0 becomes -110, the byte 0x92, and 237 becomes 127, the last that fits one byte; 238
    // goes out through integer() as 128.
    if (encoded <= 127)
        byte(quint8(qint8(encoded)));
    else
        integer(encoded);
}

void TypedStreamWriter::sharedString(const QByteArray& s)
{
    if (const auto it = m_strings.constFind(s); it != m_strings.constEnd()) {
        reference(*it);
        return;
    }
    byte(0x84);
    integer(s.size());
    m_out.append(s);
    // The size is taken before the insertion, so the first string gets number 0.
    m_strings.insert(s, int(m_strings.size()));
}

int TypedStreamWriter::beginObject(const QStringList& chain)
{
    byte(0x84);
    // The object is numbered ahead of its classes: in a new writer the first string object is 0,
    // NSString 1 and NSObject 2. A second string object is then 3 and refers to class 1.
    const int number = m_objects++;
    for (const QString& entry : chain) {
        const QString name = entry.section(u':', 0, 0);
        if (const auto it = m_classes.constFind(name); it != m_classes.constEnd()) {
            // A reference ends the chain without a nil, since the superclasses were written along
            // with that class the first time.
            reference(*it);
            return number;
        }
        byte(0x84);
        m_classes.insert(name, m_objects++);
        sharedString(name.toUtf8());
        integer(entry.contains(u':') ? entry.section(u':', 1).toLongLong() : 0);
    }
    nil();
    return number;
}

int TypedStreamWriter::string(const QString& s)
{
    group("@");
    const int number = beginObject({QStringLiteral("NSString:1"), QStringLiteral("NSObject")});
    group("+");
    const QByteArray utf8 = s.toUtf8();
    integer(utf8.size());
    m_out.append(utf8);
    endObject();
    return number;
}

void TypedStreamWriter::number(qint64 value, char type)
{
    group("@");
    beginObject(
        {QStringLiteral("NSNumber"), QStringLiteral("NSValue"), QStringLiteral("NSObject")});
    group("*");
    // A C string: new, then its text as a shared string; it takes an object number.
    byte(0x84);
    // Counted but not remembered, so each C string is written as new, while its text can still be
    // a reference into the string table. Without the count, later object numbers would be one too
    // low.
    ++m_objects;
    sharedString(QByteArray(1, type));
    group(QByteArray(1, type));
    integer(value);
    endObject();
}

void TypedStreamWriter::realNumber(double value)
{
    group("@");
    beginObject(
        {QStringLiteral("NSNumber"), QStringLiteral("NSValue"), QStringLiteral("NSObject")});
    group("*");
    byte(0x84);
    ++m_objects;
    sharedString("d");
    group("d");
    rawDouble(value);
    endObject();
}

void TypedStreamWriter::date(const QDateTime& moment)
{
    group("@");
    beginObject({QStringLiteral("NSDate"), QStringLiteral("NSObject")});
    group("d");
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Seconds since the start of 2001 in UTC, with milliseconds as the fraction: midnight UTC on 2
    // January 2001 gives 86400.0, and earlier moments are negative.
    rawDouble(double(reference.msecsTo(moment)) / 1000.0);
    endObject();
}

void TypedStreamWriter::array(int count, const std::function<void(int)>& element, bool mutableArray)
{
    group("@");
    if (mutableArray)
        beginObject({QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"),
                     QStringLiteral("NSObject")});
    else
        beginObject({QStringLiteral("NSArray"), QStringLiteral("NSObject")});
    group("i");
    // The count goes out before the elements, so the callback has to write exactly one element per
    // call.
    integer(count);
    for (int i = 0; i < count; ++i)
        element(i);
    endObject();
}

void TypedStreamWriter::dictionary(const QList<std::pair<QString, std::function<void()>>>& entries)
{
    group("@");
    beginObject({QStringLiteral("NSDictionary"), QStringLiteral("NSObject")});
    group("i");
    integer(entries.size());
    for (const auto& [key, value] : entries) {
        // Only keys are remembered here; the same text written as a value through string() becomes
        // a new object.
        if (const auto it = m_keys.constFind(key); it != m_keys.constEnd()) {
            group("@");
            reference(*it);
        } else {
            m_keys.insert(key, string(key));
        }
        value();
    }
    endObject();
}

QByteArray TypedStreamWriter::birthdayFile(const QList<Record>& records, bool bigEndian)
{
    TypedStreamWriter w(bigEndian);
    w.array(int(records.size()), [&](int i) {
        w.group("@");
        w.beginObject({QStringLiteral("Birthday"), QStringLiteral("NSObject")});
        QList<std::pair<QString, std::function<void()>>> entries;
        // The callback is copied but the writer is held by reference, which is enough because
        // dictionary() runs the callbacks before it returns.
        for (const auto& entry : records.at(i))
            entries.append({entry.first, [&w, write = entry.second] { write(w); }});
        w.dictionary(entries);
        w.endObject();
    });
    return w.data();
}
