// The address book's part of a card index record: each card's values in a small tagged form
// of their own (QDataStream's form of a QVariant follows the Qt version, and a damaged
// index must never make a value of a type nobody asked for), and the card's place in its file.

#include "addressbook/abmultivalue.h"
#include "addressbook/abtypes.h"
#include "addressbook/cardindexcoding.h"
#include "platform/datecomponents.h"

#include <QList>
#include <QVarLengthArray>

namespace CardIndex::Coding {

namespace {

enum Tag : quint8
{
    TextValue = 1,
    NumberValue = 2,
    TextListValue = 3,
    DateValue = 4,
    ListValue = 5,    // ABMultiValue of text or dates
    SameAsEntry = 6,  // the value of an earlier entry of the same card (the two date lists)
};

enum CardFlags : quint8
{
    Writable = 1
};

// The properties a card yields, by number: a name costs more to decode than the value.
// Appending is free; any other change of this table needs a new index version.
const QList<QString>& knownProperties()
{
    static const QList<QString> names = {
        kABUIDProperty,
        kABFirstNameProperty,
        kABMiddleNameProperty,
        kABLastNameProperty,
        kABFirstNamePhoneticProperty,
        kABMiddleNamePhoneticProperty,
        kABLastNamePhoneticProperty,
        kABNicknameProperty,
        kABBirthdayComponentsProperty,
        kABDeathDateComponentsProperty,
        kABOtherDateComponentsProperty,
        kABOtherDatesProperty,
        kABEmailProperty,
        QStringLiteral("harbordyne.Quillmere.active"),
        QStringLiteral("harbordyne.Quillmere.locked"),
        QStringLiteral("harbordyne.Quillmere.inactiveOtherDates"),
        QStringLiteral("harbordyne.Quillmere.lockedOtherDates"),
    };
    return names;
}
constexpr quint8 NamedProperty = 0xff;

// The table's names as the values hold them, looked up once for the whole program.
const QList<const QString*>& knownInterned()
{
    static const QList<const QString*> interned = [] {
        QList<const QString*> out;
        for (const QString& name : knownProperties())
            out.append(ABValues::internedName(name));
        return out;
    }();
    return interned;
}

enum DateCalendar : quint8
{
    NoCalendar = 0,
    Gregorian = 1 // without a zone of its own, as cards give their days
};

bool putDate(QByteArray& out, const DateComponents& d)
{
    // Anything else is not what a card yields: such a file is not indexed.
    if (d.timeZone || (d.calendar && (!d.calendar->isGregorian() || d.calendar->timeZone)))
        return false;
    put<quint8>(out, d.calendar ? Gregorian : NoCalendar);
    put<qint64>(out, d.year);
    put<qint64>(out, d.month);
    put<qint64>(out, d.day);
    return true;
}

std::optional<DateComponents> takeDate(Cursor& c)
{
    const quint8 calendar = c.take<quint8>();
    const qint64 year = c.take<qint64>();
    const qint64 month = c.take<qint64>();
    const qint64 day = c.take<qint64>();
    if (calendar > Gregorian)
        return std::nullopt;
    return DateComponents(year, month, day,
                          calendar == Gregorian ? std::optional<Calendar>(Calendar::gregorian())
                                                : std::nullopt);
}

bool putPlain(QByteArray& out, const QVariant& v)
{
    const QMetaType type = v.metaType();
    if (type == QMetaType::fromType<QString>()) {
        put<quint8>(out, TextValue);
        putText(out, v.toString());
    } else if (type == QMetaType::fromType<qint64>()) {
        put<quint8>(out, NumberValue);
        put<qint64>(out, v.toLongLong());
    } else if (type == QMetaType::fromType<DateComponents>()) {
        put<quint8>(out, DateValue);
        return putDate(out, v.value<DateComponents>());
    } else {
        return false;
    }
    return true;
}

bool putValue(QByteArray& out, const QVariant& v)
{
    const QMetaType type = v.metaType();
    if (type == QMetaType::fromType<QStringList>()) {
        const QStringList items = v.toStringList();
        put<quint8>(out, TextListValue);
        put<quint32>(out, quint32(items.size()));
        for (const QString& item : items)
            putText(out, item);
        return true;
    }
    if (type == QMetaType::fromType<ABMultiValue>()) {
        const ABMultiValue list = v.value<ABMultiValue>();
        put<quint8>(out, ListValue);
        putText(out, list.primaryIdentifier());
        put<quint32>(out, quint32(list.count()));
        for (qsizetype i = 0; i < list.count(); ++i) {
            putText(out, list.identifierAtIndex(i));
            putText(out, list.labelAtIndex(i));
            if (!putPlain(out, list.valueAtIndex(i)))
                return false;
        }
        return true;
    }
    return putPlain(out, v);
}

std::optional<QVariant> takePlain(Cursor& c, quint8 tag)
{
    switch (tag) {
    case TextValue:
        return QVariant(c.text());
    case NumberValue:
        return QVariant(c.take<qint64>());
    case DateValue:
        if (const std::optional<DateComponents> date = takeDate(c))
            return QVariant::fromValue(*date);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<QVariant> takeValue(Cursor& c, quint8 tag)
{
    if (tag == TextListValue) {
        const quint32 n = c.count(4);
        QStringList items;
        items.reserve(n);
        for (quint32 i = 0; i < n && c.ok(); ++i)
            items.append(c.text());
        return QVariant(items);
    }
    if (tag == ListValue) {
        ABMultiValue list;
        const QString primary = c.text();
        // An identifier, a label and a tag at least.
        const quint32 n = c.count(9);
        for (quint32 i = 0; i < n && c.ok(); ++i) {
            const QString identifier = c.text();
            const QString label = c.text();
            const std::optional<QVariant> value = takePlain(c, c.take<quint8>());
            if (!value)
                return std::nullopt;
            list.append(*value, label, identifier);
        }
        list.setPrimaryIdentifier(primary);
        return QVariant::fromValue(list);
    }
    return takePlain(c, tag);
}

bool putValues(QByteArray& out, const ABValues& values)
{
    const QStringList properties = values.properties();
    put<quint32>(out, quint32(properties.size()));
    QList<QVariant> earlier;
    for (const QString& property : properties) {
        const qsizetype known = knownProperties().indexOf(property);
        if (known >= 0) {
            put<quint8>(out, quint8(known));
        } else {
            put<quint8>(out, NamedProperty);
            putText(out, property);
        }
        const QVariant v = values.value(property);
        // The two lists of other dates are one value; decoded once, they stay one.
        const qsizetype same = v.metaType() == QMetaType::fromType<ABMultiValue>()
                                   ? earlier.indexOf(v)
                                   : -1;
        if (same >= 0) {
            put<quint8>(out, SameAsEntry);
            put<quint32>(out, quint32(same));
        } else if (!putValue(out, v)) {
            return false;
        }
        earlier.append(v);
    }
    return true;
}

std::optional<ABValues> takeValues(Cursor& c)
{
    // A name and a tag at least.
    const quint32 n = c.count(2);
    ABValues values;
    values.reserve(n);
    // A card has a dozen values at most: no allocation for these.
    QVarLengthArray<const QString*, 24> names;
    QVarLengthArray<QVariant, 24> earlier;
    for (quint32 i = 0; i < n && c.ok(); ++i) {
        const quint8 known = c.take<quint8>();
        const QString* property = nullptr;
        if (known == NamedProperty) {
            const QString name = c.text();
            if (name.isEmpty())
                return std::nullopt;
            property = ABValues::internedName(name);
        } else if (known < knownInterned().size()) {
            property = knownInterned().at(known);
        } else {
            return std::nullopt;
        }
        const quint8 tag = c.take<quint8>();
        std::optional<QVariant> value;
        if (tag == SameAsEntry) {
            const quint32 entry = c.take<quint32>();
            if (entry >= quint32(earlier.size()))
                return std::nullopt;
            value = earlier.at(entry);
        } else {
            value = takeValue(c, tag);
        }
        // Names are held once, so the same name is the same pointer.
        if (!value || !c.ok() || names.contains(property))
            return std::nullopt;
        names.append(property);
        earlier.append(*value);
        values.appendNew(property, std::move(*value));
    }
    return values;
}

} // namespace

bool putBook(QByteArray& out, const BookFile& book)
{
    put<quint64>(out, book.hash);
    for (const BookCard& card : book.cards) {
        put<qint64>(out, card.begin);
        put<qint64>(out, card.end);
        putText(out, card.cardUid);
        put<qint32>(out, card.index);
        put<quint8>(out, card.writable ? Writable : 0);
        put<quint8>(out, quint8(card.version));
        put<qint64>(out, card.photoBegin);
        put<qint64>(out, card.photoEnd);
        put<quint32>(out, quint32(card.readOnlyDates.size()));
        for (const QString& identifier : card.readOnlyDates)
            putText(out, identifier);
        if (!putValues(out, card.values))
            return false;
    }
    return true;
}

std::optional<BookFile> takeBook(Cursor& c, quint32 cards)
{
    BookFile book;
    book.hash = c.take<quint64>();
    // The ranges, a UID, the place, flags, version, picture, two counts: 50 bytes at least.
    if (c.remaining() / 50 < qsizetype(cards))
        return std::nullopt;
    book.cards.reserve(cards);
    for (quint32 i = 0; i < cards && c.ok(); ++i) {
        BookCard card;
        card.begin = c.take<qint64>();
        card.end = c.take<qint64>();
        card.cardUid = c.text();
        card.index = c.take<qint32>();
        card.writable = c.take<quint8>() & Writable;
        const quint8 version = c.take<quint8>();
        if (version > quint8(VCardVersion::V40))
            return std::nullopt;
        card.version = VCardVersion(version);
        card.photoBegin = c.take<qint64>();
        card.photoEnd = c.take<qint64>();
        const quint32 readOnly = c.count(4);
        for (quint32 k = 0; k < readOnly && c.ok(); ++k)
            card.readOnlyDates.append(c.text());
        std::optional<ABValues> values = takeValues(c);
        if (!values || !c.ok() || card.begin < 0 || card.end < card.begin ||
            (card.photoBegin >= 0 && (card.photoEnd < card.photoBegin)))
            return std::nullopt;
        card.values = std::move(*values);
        book.cards.push_back(std::move(card));
    }
    if (!c.ok())
        return std::nullopt;
    return book;
}

} // namespace CardIndex::Coding
