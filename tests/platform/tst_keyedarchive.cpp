/*
 * Tests writing and reading of keyed archives, the property lists in which NSKeyedArchiver stores
 * an object graph as a flat array of numbered objects. archive() and unarchive() carry a small
 * record type through our writer and reader. Builder and the byte-level makers produce archives
 * our writer does not, both variants the reader must accept and damaged or hostile ones it must
 * refuse. dump() turns parsed nodes into text, so that a whole graph can be compared as strings.
 */
#include "platform/archive/binaryplistwriter.h"
#include "platform/archive/keyedarchiver.h"
#include "platform/archive/keyedunarchiver.h"
#include "platform/archive/plistcheck.h"

#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <plist/plist.h>

namespace {

// What the tests archive under the class name "Birthday". The keys name, active, locked and date
// must be the same in archive(), unarchive() and Builder::record().
struct Record
{
    QString name;
    bool active = false;
    bool locked = false;
    DateComponents date;
};

// The zone is set on the calendar and on the components, because the archive holds a reference to
// it in both. DateComponents::Undefined as the year makes a date without one.
DateComponents gmtDate(qint64 y, qint64 m, qint64 d)
{
    DateComponents c(y, m, d, Calendar::gregorian(gmtTimeZone()));
    c.timeZone = gmtTimeZone();
    return c;
}

// The writer calls back once per record with its index. The order of the encode calls matters to
// the exact graph test: the name is encoded before the date and so gets the lower object number.
QByteArray archive(const QList<Record>& records)
{
    return KeyedArchiver::archivedRootList(QStringLiteral("Birthday"), records.size(),
                                           [&](qsizetype i, KeyedEncoder& e) {
                                               const Record& r = records.at(i);
                                               e.encodeObject(r.name, QStringLiteral("name"));
                                               e.encodeBool(r.active, QStringLiteral("active"));
                                               e.encodeBool(r.locked, QStringLiteral("locked"));
                                               e.encodeObject(r.date, QStringLiteral("date"));
                                           });
}

// The built records in the order the reader made them, with root->items holding indexes into that
// list. Two references to one record are therefore two equal indexes and a single built entry.
struct Decoded
{
    std::optional<KeyedUnarchiver::Root> root;
    QList<Record> built;
    QMError error;
};

Decoded unarchive(const QByteArray& data)
{
    Decoded d;
    // The callback turns a missing or nil name into an empty string and a missing or nil date into
    // default components. A value of the wrong type is not covered up this way: decodeRoot() as a
    // whole must then fail, which the reject cases check.
    d.root = KeyedUnarchiver::decodeRoot(
        data, QStringLiteral("Birthday"),
        [&](KeyedDecoder& decoder) {
            Record r;
            r.name = decoder.decodeStringForKey(QStringLiteral("name")).value_or(QString());
            r.active = decoder.decodeBoolForKey(QStringLiteral("active"));
            r.locked = decoder.decodeBoolForKey(QStringLiteral("locked"));
            r.date = decoder.decodeDateComponentsForKey(QStringLiteral("date"))
                         .value_or(DateComponents());
            d.built.append(r);
        },
        &d.error);
    // When records were built in the order of the list, the reader says so and leaves items empty.
    // The indexes are filled in here, 0, 1, 2 for three records, so the tests can go through items
    // in either case. Getting both at once would break that contract and ends the run.
    if (d.root && d.root->builtInOrder) {
        if (!d.root->items.empty())
            qFatal("items given although built in order");
        for (qsizetype i = 0; i < d.built.size(); ++i)
            d.root->items.push_back(i);
    }
    return d;
}

// A canonical text of a parsed node: keys sorted, UIDs as @n, strings quoted.
QString dump(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* s = nullptr;
        // libplist hands out a copy that the caller has to free; the same goes for the keys in the
        // dictionary branch.
        plist_get_string_val(node, &s);
        const QString out = u'"' + QString::fromUtf8(s) + u'"';
        free(s);
        return out;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Negative numbers are stored as 64-bit two's complement, so the cast turns
        // 18446744073709551615 back into -1.
        return QString::number(qint64(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QString::number(v, 'f', 1);
    }
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return v ? QStringLiteral("true") : QStringLiteral("false");
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return u'@' + QString::number(v);
    }
    case PLIST_ARRAY: {
        QStringList items;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            items.append(dump(plist_array_get_item(node, i)));
        return u'[' + items.join(u',') + u']';
    }
    case PLIST_DICT: {
        QStringList items;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        char* key = nullptr;
        plist_t value = nullptr;
        // A null value marks the end. The key is a copy and is freed on each turn, while the value
        // still belongs to the dictionary and must not be freed.
        for (plist_dict_next_item(node, it, &key, &value); value;
             plist_dict_next_item(node, it, &key, &value)) {
            items.append(QString::fromUtf8(key) + u':' + dump(value));
            free(key);
            key = nullptr;
        }
        free(it);
        // Makes the text independent of the order in which keys were stored. The dollar sign sorts
        // before letters, so $class comes first in the expected strings.
        items.sort();
        return u'{' + items.join(u',') + u'}';
    }
    // Other node types, such as dates and raw data, have no text of their own, and a graph holding
    // one will not match an expected string.
    default:
        return QStringLiteral("?");
    }
}

// Builds archives by hand (through libplist, which is fine for small inputs) so that the
// reader can be shown forms our own writer never produces.
class Builder
{
public:
    // Object 0 is the "$null" string, so a reference to 0 means nil and the first object a test
    // adds gets number 1.
    Builder() : m_objects(plist_new_array()) { add(plist_new_string("$null")); }
    ~Builder() { plist_free(m_objects); }

    // The number the next add() will return. With it an object can refer to one that is not there
    // yet, or to itself.
    quint64 next() const { return m_count; }
    // Takes over the node: the array frees it later, so the caller must neither free it nor put it
    // into a second container.
    quint64 add(plist_t node)
    {
        plist_array_append_item(m_objects, node);
        return m_count++;
    }
    quint64 str(const char* s) { return add(plist_new_string(s)); }
    // The values pass into the new dictionary, so each needs a node of its own; uid() makes a
    // fresh one per call for this reason.
    quint64 dict(std::initializer_list<std::pair<const char*, plist_t>> entries)
    {
        plist_t d = plist_new_dict();
        for (const auto& [k, v] : entries)
            plist_dict_set_item(d, k, v);
        return add(d);
    }
    // A class description as archives store it: the class name, and the chain from the class up to
    // its root class.
    quint64 cls(const char* name, std::initializer_list<const char*> chain)
    {
        plist_t classes = plist_new_array();
        for (const char* c : chain)
            plist_array_append_item(classes, plist_new_string(c));
        return dict({{"$classname", plist_new_string(name)}, {"$classes", classes}});
    }
    static plist_t uid(quint64 n) { return plist_new_uid(n); }
    // libplist takes an unsigned value, so -5 goes in as 18446744073709551611, its two's
    // complement.
    static plist_t integer(qint64 n) { return plist_new_uint(uint64_t(n)); }

    // The usual pieces: a GMT zone, a Gregorian calendar, and components with a year.
    quint64 zone()
    {
        // The numbers are worked out before the objects exist. If the zone is 1, its name is 2 and
        // its class 3, so the three additions below must keep this order with nothing between
        // them.
        const quint64 z = next();
        const quint64 name = z + 1;
        const quint64 c = z + 2;
        dict({{"NS.name", uid(name)}, {"NS.data", uid(0)}, {"$class", uid(c)}});
        str("GMT");
        cls("NSTimeZone", {"NSTimeZone", "NSObject"});
        return z;
    }
    quint64 calendar()
    {
        // Counts ahead over the nested zone: for a calendar at 1, the identifier is 2, the zone
        // with its name and class 3 to 5, and the calendar's class 6. Another object added in
        // zone() would shift the class reference.
        const quint64 cal = next();
        dict({{"NS.identifier", uid(cal + 1)},
              {"NS.timezone", uid(cal + 2)},
              {"$class", uid(cal + 5)}});
        str("gregorian");
        zone(); // cal + 2 .. cal + 4
        cls("NSCalendar", {"NSCalendar", "NSObject"});
        return cal;
    }
    quint64 components(std::initializer_list<std::pair<const char*, plist_t>> entries)
    {
        // One class description serves all components of an archive. Zero can mean "not made yet"
        // because object 0 is "$null". The first call adds two objects, the class and then the
        // components; later calls add one.
        if (!m_componentsClass)
            m_componentsClass = cls("NSDateComponents", {"NSDateComponents", "NSObject"});
        plist_t d = plist_new_dict();
        for (const auto& [k, v] : entries)
            plist_dict_set_item(d, k, v);
        plist_dict_set_item(d, "$class", uid(m_componentsClass));
        return add(d);
    }
    // A null name or date leaves the key out altogether, while uid(0) writes the key with a nil
    // reference; the reader has to cope with both. Any other node, such as a bare number, is
    // stored as given.
    quint64 record(plist_t name, plist_t date, const char* className = "Birthday")
    {
        const quint64 c = recordClass(className);
        plist_t d = plist_new_dict();
        if (name)
            plist_dict_set_item(d, "name", name);
        plist_dict_set_item(d, "active", plist_new_bool(1));
        plist_dict_set_item(d, "locked", plist_new_bool(0));
        if (date)
            plist_dict_set_item(d, "date", date);
        plist_dict_set_item(d, "$class", uid(c));
        return add(d);
    }
    quint64 recordClass(const char* className)
    {
        const QByteArray key(className);
        // Archives describe a class once, so records of the same class name share one description.
        if (!m_recordClasses.contains(key))
            m_recordClasses.insert(key, cls(className, {className, "NSObject"}));
        return m_recordClasses.value(key);
    }
    // The class is added first, so the list itself gets the number next() + 1 as seen before the
    // call. With numberedKeys the elements go under NS.object.0, NS.object.1 and so on, in place
    // of a single NS.objects array.
    quint64 list(const QList<quint64>& items, const char* className = "NSArray",
                 bool numberedKeys = false)
    {
        const quint64 c = cls(className, {className, "NSArray", "NSObject"});
        plist_t d = plist_new_dict();
        if (numberedKeys) {
            for (int i = 0; i < items.size(); ++i)
                plist_dict_set_item(
                    d,
                    QByteArray(QByteArrayLiteral("NS.object.") + QByteArray::number(i)).constData(),
                    uid(items.at(i)));
        } else {
            plist_t a = plist_new_array();
            for (quint64 i : items)
                plist_array_append_item(a, uid(i));
            plist_dict_set_item(d, "NS.objects", a);
        }
        plist_dict_set_item(d, "$class", uid(c));
        return add(d);
    }

    enum class Form
    {
        Binary,
        Xml
    };
    // Wraps the collected objects in the outer dictionary and serializes it, taking over the root
    // node. A null root leaves $top empty. Call it once per Builder: the object counter is not set
    // back, so numbers given out afterwards would not fit the new array.
    QByteArray finish(plist_t root, Form form = Form::Binary,
                      const char* archiver = "NSKeyedArchiver")
    {
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "$archiver", plist_new_string(archiver));
        plist_dict_set_item(top, "$version", plist_new_uint(100000));
        plist_t t = plist_new_dict();
        if (root)
            plist_dict_set_item(t, "root", root);
        plist_dict_set_item(top, "$top", t);
        plist_dict_set_item(top, "$objects", m_objects);
        // The outer dictionary now owns the old array and frees it below; the destructor needs
        // another one to free.
        m_objects = plist_new_array();
        char* out = nullptr;
        uint32_t length = 0;
        if (form == Form::Binary)
            plist_to_bin(top, &out, &length);
        else
            plist_to_xml(top, &out, &length);
        const QByteArray data(out, qsizetype(length));
        free(out);
        plist_free(top);
        return data;
    }

private:
    plist_t m_objects;
    quint64 m_count = 0;
    quint64 m_componentsClass = 0;
    QHash<QByteArray, quint64> m_recordClasses;
};

using Maker = std::function<QByteArray()>;

// Holds a function and not the bytes, so listing the cases is cheap and the large inputs are built
// only when their own row runs.
struct RejectCase
{
    const char* name;
    Maker make;
};

// A file whose nesting goes `depth` arrays deep, in the binary form.
QByteArray deeplyNestedBinary(int depth)
{
    // Each level is five bytes: 0xA1, an array of one element, and a four-byte reference to the
    // next object. An empty array, 0xA0, ends the chain. For depth 2 the objects start at 8, 13
    // and 18, and the offset table at 19.
    QByteArray d("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(quint32(d.size()));
        d.append(char(0xA1));
        const quint32 ref = quint32(i + 1);
        d.append(char(ref >> 24)).append(char(ref >> 16)).append(char(ref >> 8)).append(char(ref));
    }
    offsets.append(quint32(d.size()));
    d.append(char(0xA0));
    const quint32 table = quint32(d.size());
    for (quint32 o : offsets)
        d.append(char(o >> 24)).append(char(o >> 16)).append(char(o >> 8)).append(char(o));
    // The trailer gives the widths of offsets and references, four bytes each, then the object
    // count, the root object and the table position as big-endian 64-bit numbers. The root stays
    // 0, the outermost array.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    const quint64 count = quint64(offsets.size());
    for (int k = 0; k < 8; ++k) {
        trailer[8 + k] = char(count >> (56 - 8 * k));
        trailer[24 + k] = char(quint64(table) >> (56 - 8 * k));
    }
    return d + trailer;
}

// Each array holds the next one 16 times: tiny on disk, astronomically large once expanded.
QByteArray exponentialBinary(int levels)
{
    // An array of 16 is written as 0xAF with the count in a one-byte integer after it, then 16
    // one-byte references to the same next object, 19 bytes in all. Twelve levels make a file of
    // 295 bytes that stands for 16 to the power of 12 leaves, about 281 million million.
    QByteArray d("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.append(quint32(d.size()));
        d.append(char(0xAF)).append(char(0x10)).append(char(16));
        for (int k = 0; k < 16; ++k)
            d.append(char(i + 1));
    }
    offsets.append(quint32(d.size()));
    d.append(char(0x09));
    const quint32 table = quint32(d.size());
    for (quint32 o : offsets)
        d.append(char(o >> 8)).append(char(o));
    QByteArray trailer(32, '\0');
    // Offsets take two bytes here and references one. The object count fills just the last byte of
    // its field, so this maker is for fewer than 255 levels.
    trailer[6] = 2;
    trailer[7] = 1;
    trailer[15] = char(offsets.size());
    trailer[30] = char(table >> 8);
    trailer[31] = char(table);
    return d + trailer;
}

// Inputs the reader must turn down as a whole. Many are well-formed archives with one thing wrong,
// so that a refusal points at the rule the row is named after.
QList<RejectCase> rejectCases()
{
    using B = Builder;
    return {
        {"empty data", []() -> QByteArray { return QByteArray(); }},
        {"plain text", []() -> QByteArray { return QByteArray("Alice\t1977-05-03\n"); }},
        {"older archive form",
         []() -> QByteArray { return QByteArray("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@", 19); }},
        {"truncated binary",
         []() -> QByteArray {
             // The header is still there, but the trailer at the end of the file, where a binary
             // parser starts, is gone.
             return archive({{"Alice", true, false, gmtDate(1977, 5, 3)}}).left(60);
         }},
        {"property list that is no archive",
         []() -> QByteArray {
             B b;
             return b.finish(B::uid(1), B::Form::Binary, "SomethingElse");
         }},
        {"no root",
         []() -> QByteArray {
             B b;
             return b.finish(nullptr);
         }},
        {"root is nil",
         []() -> QByteArray {
             B b;
             return b.finish(B::uid(0));
         }},
        {"root out of range",
         []() -> QByteArray {
             B b;
             return b.finish(B::uid(99));
         }},
        {"root is a dictionary",
         []() -> QByteArray {
             B b;
             const quint64 c = b.cls("NSDictionary", {"NSDictionary", "NSObject"});
             // A complete, well-described object; it is refused because the root may only be a
             // record or a list of records.
             const quint64 d = b.dict({{"NS.keys", plist_new_array()},
                                       {"NS.objects", plist_new_array()},
                                       {"$class", B::uid(c)}});
             return b.finish(B::uid(d));
         }},
        {"list holds a string",
         []() -> QByteArray {
             B b;
             const quint64 s = b.str("Alice");
             return b.finish(B::uid(b.list({s})));
         }},
        {"list holds a list",
         []() -> QByteArray {
             B b;
             const quint64 inner = b.list({});
             return b.finish(B::uid(b.list({inner})));
         }},
        {"list holds a record of another class",
         []() -> QByteArray {
             B b;
             // Differs from an acceptable record in its class name alone, since unarchive() asks
             // for "Birthday".
             const quint64 r = b.record(B::uid(b.str("Alice")), nullptr, "Person");
             return b.finish(B::uid(b.list({r})));
         }},
        {"list element out of range",
         []() -> QByteArray {
             B b;
             return b.finish(B::uid(b.list({42})));
         }},
        {"name is a number",
         []() -> QByteArray {
             B b;
             // The number sits directly in the record instead of being referred to, so the type
             // check has to cover inline values as well.
             const quint64 r = b.record(B::integer(7), nullptr);
             return b.finish(B::uid(b.list({r})));
         }},
        {"name is a date object",
         []() -> QByteArray {
             B b;
             const quint64 c = b.cls("NSDate", {"NSDate", "NSObject"});
             const quint64 d = b.dict({{"NS.time", plist_new_real(0)}, {"$class", B::uid(c)}});
             const quint64 r = b.record(B::uid(d), nullptr);
             return b.finish(B::uid(b.list({r})));
         }},
        {"name out of range",
         []() -> QByteArray {
             B b;
             const quint64 r = b.record(B::uid(500), nullptr);
             return b.finish(B::uid(b.list({r})));
         }},
        {"date is text",
         []() -> QByteArray {
             B b;
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(b.str("1977-05-03")));
             return b.finish(B::uid(b.list({r})));
         }},
        {"year is text",
         []() -> QByteArray {
             B b;
             // The text would convert to a number, but the reader must not convert it.
             const quint64 d = b.components({{"NS.year", plist_new_string("1977")}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(d));
             return b.finish(B::uid(b.list({r})));
         }},
        {"calendar is a string",
         []() -> QByteArray {
             B b;
             const quint64 d = b.components({{"NS.calendar", B::uid(b.str("gregorian"))}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(d));
             return b.finish(B::uid(b.list({r})));
         }},
        {"active is text",
         []() -> QByteArray {
             B b;
             const quint64 r = b.record(B::uid(b.str("Alice")), nullptr);
             // Builder::record() writes a real boolean, so the finished archive is parsed again
             // and changed there. The number r still finds the record because $objects keeps its
             // order.
             QByteArray data = b.finish(B::uid(b.list({r})));
             // Replace the boolean by a string in the parsed tree and write it again.
             plist_t p = nullptr;
             plist_from_bin(data.constData(), uint32_t(data.size()), &p);
             plist_t rec = plist_array_get_item(plist_dict_get_item(p, "$objects"), uint32_t(r));
             plist_dict_set_item(rec, "active", plist_new_string("yes"));
             char* out = nullptr;
             uint32_t len = 0;
             plist_to_bin(p, &out, &len);
             data = QByteArray(out, len);
             free(out);
             plist_free(p);
             return data;
         }},
        {"date refers to itself as its calendar",
         []() -> QByteArray {
             B b;
             b.components({}); // makes the class first
             // The first components() call used up 1 for the class and 2 for an empty object, so
             // self is 3, and the next call, which has no class to add, gets exactly that number.
             const quint64 self = b.next();
             b.components({{"NS.calendar", B::uid(self)}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(self));
             return b.finish(B::uid(b.list({r})));
         }},
        {"list contains itself",
         []() -> QByteArray {
             B b;
             // In a fresh Builder next() is 1, which the list's class takes; the list becomes 2
             // and holds a reference to 2. A reader that followed it without keeping track would
             // not come back.
             const quint64 self = b.next() + 1; // after its class
             return b.finish(B::uid(b.list({self})));
         }},
        {"class description refers to itself",
         []() -> QByteArray {
             B b;
             // Finding the class of this object leads to the object itself, so the lookup must not
             // go round in circles.
             const quint64 self = b.next();
             b.dict({{"$class", B::uid(self)}});
             return b.finish(B::uid(self));
         }},
        {"XML with {CF$UID} out of range",
         []() -> QByteArray {
             B b;
             // In XML a reference is a small dictionary with the key CF$UID, so the range check
             // has to hold for that form too.
             return b.finish(B::uid(1000), B::Form::Xml);
         }},
        {"binary nesting 100000 deep", []() -> QByteArray { return deeplyNestedBinary(100000); }},
        {"XML nesting 1000000 deep",
         []() -> QByteArray {
             // Every tag is closed again, so depth is what is wrong here. A parser that recurses
             // per level could run out of stack.
             return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") +
                    QByteArray("<array>").repeated(1000000) +
                    QByteArray("</array>").repeated(1000000) + QByteArray("</plist>");
         }},
        {"XML nesting hidden behind a comment",
         []() -> QByteArray {
             // A scan that took the closing tag inside the comment for a real one would see the
             // depth fall back each time, while 200 arrays are in fact open.
             return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") +
                    QByteArray("<array><!-- </array> -->").repeated(200) + QByteArray("</plist>");
         }},
        {"exponential expansion", []() -> QByteArray { return exponentialBinary(12); }},
    };
}

} // namespace

// Qt Test keeps the columns of a data table in QVariant, which needs both types declared. The
// macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Record)

class TestKeyedArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheGraphOfTheOtherPlatform()
    {
        // The second record lacks a year and shares calendar, zone and classes with the first, so
        // one graph shows both that an undefined field is left out and that equal objects are
        // stored once.
        const QByteArray data =
            archive({{"Alice", true, false, gmtDate(1977, 5, 3)},
                     {"Bob", true, false, gmtDate(DateComponents::Undefined, 12, 24)}});
        plist_t p = nullptr;
        plist_from_memory(data.constData(), uint32_t(data.size()), &p);
        QVERIFY(p);
        QCOMPARE(dump(plist_dict_get_item(p, "$archiver")), QStringLiteral("\"NSKeyedArchiver\""));
        QCOMPARE(dump(plist_dict_get_item(p, "$version")), QStringLiteral("100000"));
        QCOMPARE(dump(plist_dict_get_item(p, "$top")), QStringLiteral("{root:@1}"));
        plist_t objects = plist_dict_get_item(p, "$objects");
        // The position in this list is the object number. Objects are numbered as they are first
        // reached, contents before class: the first record is 2, its name 3, its date 4, and its
        // class comes only at 14, after all the date needs. The second record adds just 15 to 17
        // and refers back to 5, 7, 13 and 14.
        const QStringList expected = {
            R"("$null")",
            R"({$class:@18,NS.objects:[@2,@15]})",
            R"({$class:@14,active:true,date:@4,locked:false,name:@3})",
            R"("Alice")",
            R"({$class:@13,NS.calendar:@5,NS.day:3,NS.leapMonth:0,NS.month:5,NS.timezone:@7,NS.year:1977})",
            R"({$class:@12,NS.firstwkdy:1,NS.gstartdate:@10,NS.identifier:@6,NS.mindays:1,NS.timezone:@7})",
            R"("gregorian")",
            R"({$class:@9,NS.data:@0,NS.name:@8})",
            R"("GMT")",
            R"({$classes:["NSTimeZone","NSObject"],$classname:"NSTimeZone"})",
            R"({$class:@11,NS.time:-13197600000.0})",
            R"({$classes:["NSDate","NSObject"],$classname:"NSDate"})",
            R"({$classes:["NSCalendar","NSObject"],$classname:"NSCalendar"})",
            R"({$classes:["NSDateComponents","NSObject"],$classname:"NSDateComponents"})",
            R"({$classes:["Birthday","NSObject"],$classname:"Birthday"})",
            R"({$class:@14,active:true,date:@17,locked:false,name:@16})",
            R"("Bob")",
            R"({$class:@13,NS.calendar:@5,NS.day:24,NS.leapMonth:0,NS.month:12,NS.timezone:@7})",
            R"({$classes:["NSArray","NSObject"],$classname:"NSArray"})",
        };
        QStringList actual;
        for (uint32_t i = 0; i < plist_array_get_size(objects); ++i)
            actual.append(dump(plist_array_get_item(objects, i)));
        // Freed before the comparison because QCOMPARE leaves the function when it fails.
        plist_free(p);
        QCOMPARE(actual, expected);
    }

    void writerSharesScalarsAndKeepsFarUidsSmall()
    {
        BinaryPlistWriter w;
        // A reference is only a number to the writer, so it can point far past the objects
        // present. The size check below shows that the number does not make the file grow.
        const BinaryPlistWriter::Ref far = w.addUid(60000000);
        std::vector<BinaryPlistWriter::Ref> items{far,
                                                  w.addUid(3),
                                                  w.addUid(3),
                                                  w.addString("x"),
                                                  w.addString("x"),
                                                  w.addInteger(-1),
                                                  w.addBool(true)};
        QCOMPARE(items[1], items[2]);
        QCOMPARE(items[3], items[4]);
        // Seven items but five objects: the far reference, the 3, the "x", the -1 and the boolean.
        // The second 3 and the second "x" return the references already given out.
        QCOMPARE(w.objectCount(), 5);
        const QByteArray data = w.finish(w.addArray(items));
        QVERIFY(data.size() < 200);
        plist_t p = nullptr;
        plist_from_bin(data.constData(), uint32_t(data.size()), &p);
        QVERIFY(p);
        QCOMPARE(dump(p), QStringLiteral(R"([@60000000,@3,@3,"x","x",-1,true])"));
        plist_free(p);
    }

    void roundTripsWhatItWrites_data()
    {
        QTest::addColumn<QList<Record>>("records");
        QTest::newRow("empty list") << QList<Record>();
        // One row for values at the edges: a date without a year, 29 February, a year below zero,
        // and 2 to the power of 40, which does not fit in 32 bits.
        QTest::newRow("flags, no year, leap day, negative and huge years")
            << QList<Record>{{"Alice", true, false, gmtDate(1977, 5, 3)},
                             {"Bob", false, true, gmtDate(DateComponents::Undefined, 12, 24)},
                             {"Carla", true, true, gmtDate(2000, 2, 29)},
                             {"Dan", false, false, gmtDate(-44, 3, 15)},
                             {"Eve", true, false, gmtDate(qint64(1) << 40, 1, 1)}};
        QTest::newRow("texts: empty, long, not ASCII, astral") << QList<Record>{
            {"", true, false, gmtDate(1990, 1, 1)},
            {"A name of more than fifteen characters", true, false, gmtDate(1990, 1, 2)},
            {"Jürgen Müller-Lüdenscheidt", true, false, gmtDate(1990, 1, 3)},
            {"王小明 🎂", true, false, gmtDate(1990, 1, 4)}};
        // Enough objects for two-byte references and offsets, and equal names shared.
        QList<Record> many;
        // Names repeat after 350, so records 0 and 350 are both "Person 0" and share one string.
        // Days stop at 28 to be valid in every month.
        for (int i = 0; i < 700; ++i)
            many.append({QStringLiteral("Person %1").arg(i % 350), i % 2 == 0, i % 3 == 0,
                         gmtDate(1900 + i, 1 + i % 12, 1 + i % 28)});
        QTest::newRow("700 records") << many;
        // Past 65,535 objects and bytes: four-byte references and offsets.
        QList<Record> more;
        // Every ninth record has no year, so dates with and without NS.year alternate in a large
        // file too.
        for (int i = 0; i < 12000; ++i)
            more.append(
                {QStringLiteral("P%1").arg(i), i % 2 == 1, false,
                 gmtDate(i % 9 == 0 ? DateComponents::Undefined : 1000 + i, 1 + i % 12, 1)});
        QTest::newRow("12000 records") << more;
    }

    void roundTripsWhatItWrites()
    {
        QFETCH(QList<Record>, records);
        const QByteArray data = archive(records);
        QVERIFY(data.startsWith("bplist00"));
        const Decoded d = unarchive(data);
        // Shows the reader's own message on failure and keeps the accesses below from touching an
        // empty root.
        QVERIFY2(d.root, qPrintable(d.error.toString()));
        QVERIFY(d.root->isList);
        QCOMPARE(qsizetype(d.root->items.size()), records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            // Goes through items and not straight into built, because the list's order is defined
            // by the indexes.
            const Record& got = d.built.at(d.root->items.at(size_t(i)));
            const Record& want = records.at(i);
            QCOMPARE(got.name, want.name);
            QCOMPARE(got.active, want.active);
            QCOMPARE(got.locked, want.locked);
            QCOMPARE(got.date.year, want.date.year);
            QCOMPARE(got.date.month, want.date.month);
            QCOMPARE(got.date.day, want.date.day);
            QVERIFY(got.date.calendar);
            QCOMPARE(got.date.calendar->identifier, QStringLiteral("gregorian"));
            // The zone must come back on the calendar, not only on the date components.
            QCOMPARE(got.date.calendar->timeZone, std::optional<QTimeZone>(gmtTimeZone()));
        }
    }

    // Valid forms that differ from what our writer puts out. Each row gives a maker with the names
    // and years expected from it; a missing year is expected as DateComponents::Undefined.
    void readsWhatTheOtherPlatformMayWrite_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("years");
        using B = Builder;
        // Builds a list with one record and returns the reference to use as root. Objects that the
        // name or date refers to must already be in the Builder, since their numbers are fixed
        // when the arguments are made.
        auto listOfOne = [](B& b, plist_t name,
                            std::initializer_list<std::pair<const char*, plist_t>> date,
                            bool numbered = false, const char* arrayClass = "NSArray") {
            const quint64 d = b.components(date);
            const quint64 r = b.record(name, B::uid(d));
            return B::uid(b.list({r}, arrayClass, numbered));
        };
        QTest::newRow("XML with {CF$UID} references") << Maker([=] {
            B b;
            const quint64 cal = b.calendar();
            plist_t root = listOfOne(b, B::uid(b.str("Alice")),
                                     {{"NS.calendar", B::uid(cal)},
                                      {"NS.year", B::integer(1977)},
                                      {"NS.month", B::integer(5)},
                                      {"NS.day", B::integer(3)}});
            return b.finish(root, B::Form::Xml);
        }) << QStringList{"Alice"} << QList<qint64>{1977};
        QTest::newRow("name as an NSMutableString object") << Maker([=] {
            B b;
            const quint64 c = b.cls("NSMutableString", {"NSMutableString", "NSString", "NSObject"});
            // The text sits inside an object of its own, one step further away than a plain
            // string. This date also has neither calendar nor year.
            const quint64 s =
                b.dict({{"NS.string", plist_new_string("Bob")}, {"$class", B::uid(c)}});
            return b.finish(
                listOfOne(b, B::uid(s), {{"NS.month", B::integer(1)}, {"NS.day", B::integer(2)}}));
        }) << QStringList{"Bob"} << QList<qint64>{DateComponents::Undefined};
        QTest::newRow("elements as NS.object.0, mutable array") << Maker([=] {
            B b;
            return b.finish(listOfOne(b, B::uid(b.str("Carla")), {{"NS.year", B::integer(2001)}},
                                      true, "NSMutableArray"));
        }) << QStringList{"Carla"} << QList<qint64>{2001};
        QTest::newRow("undefined year written out, isLeapMonth, unknown keys") << Maker([=] {
            B b;
            // The marker for an undefined field may be stored as a number instead of the key being
            // left out; both must read the same. Keys the reader does not use must not make it
            // fail.
            return b.finish(listOfOne(b, B::uid(b.str("Dan")),
                                      {{"NS.year", B::integer(DateComponents::Undefined)},
                                       {"NS.month", B::integer(7)},
                                       {"NS.day", B::integer(9)},
                                       {"NS.isLeapMonth", plist_new_bool(0)},
                                       {"NS.era", B::integer(1)},
                                       {"NS.weekday", B::integer(DateComponents::Undefined)}}));
        }) << QStringList{"Dan"} << QList<qint64>{DateComponents::Undefined};
        QTest::newRow("negative year as two's complement") << Maker([=] {
            B b;
            return b.finish(listOfOne(b, B::uid(b.str("Eve")), {{"NS.year", B::integer(-5)}}));
        }) << QStringList{"Eve"} << QList<qint64>{-5};
        QTest::newRow("name nil, date nil") << Maker([=] {
            B b;
            // Here the keys are present and refer to object 0, unlike a record whose keys are
            // missing.
            const quint64 r = b.record(B::uid(0), B::uid(0));
            return b.finish(B::uid(b.list({r})));
        }) << QStringList{""} << QList<qint64>{DateComponents::Undefined};
        QTest::newRow("one record referenced twice")
            << Maker([=] {
                   B b;
                   // Both list entries carry the same number, so the reader should build the
                   // record once.
                   const quint64 r = b.record(B::uid(b.str("Fay")), nullptr);
                   return b.finish(B::uid(b.list({r, r})));
               })
            << QStringList{"Fay", "Fay"}
            << QList<qint64>{DateComponents::Undefined, DateComponents::Undefined};
    }

    void readsWhatTheOtherPlatformMayWrite()
    {
        QFETCH(Maker, make);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, years);
        const Decoded d = unarchive(make());
        QVERIFY2(d.root, qPrintable(d.error.toString()));
        QVERIFY(d.root->isList);
        QStringList gotNames;
        QList<qint64> gotYears;
        // The indexes lead to the built records, so a record that is listed twice gives its name
        // and year twice.
        for (qsizetype i : d.root->items) {
            gotNames.append(d.built.at(i).name);
            gotYears.append(d.built.at(i).date.year);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotYears, years);
        // Equal names would also come from two copies. One built record and two equal indexes
        // prove that the shared reference stayed shared.
        if (QTest::currentDataTag() == QByteArray("one record referenced twice")) {
            QCOMPARE(d.built.size(), 1);
            QCOMPARE(d.root->items.at(0), d.root->items.at(1));
        }
    }

    // The reader accepts a bare record as root and reports it as one item with isList false, so a
    // caller can tell it from a list of one.
    void aSingleRecordAtTheRootIsNoList()
    {
        Builder b;
        const quint64 r = b.record(Builder::uid(b.str("Alice")), nullptr);
        const Decoded d = unarchive(b.finish(Builder::uid(r)));
        QVERIFY(d.root);
        QVERIFY(!d.root->isList);
        QCOMPARE(d.root->items.size(), size_t(1));
    }

    void rejectsWhatSecureDecodingForbids_data()
    {
        QTest::addColumn<int>("index");
        // Only the index goes into the table; the test function makes the list again and builds
        // the one input it needs.
        const QList<RejectCase> cases = rejectCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }

    void rejectsWhatSecureDecodingForbids()
    {
        QFETCH(int, index);
        const Decoded d = unarchive(rejectCases().at(index).make());
        // Whatever is wrong with the input, no root may come back, not even a partial one. The
        // domain and code are the same for all cases, so the reason can be told only from the
        // texts, which must not be empty.
        QVERIFY(!d.root);
        QCOMPARE(d.error.domain, QStringLiteral("NSCocoaErrorDomain"));
        QCOMPARE(d.error.code, qint64(4864));
        QVERIFY(!d.error.localizedDescription.isEmpty());
        QVERIFY(!d.error.detail.isEmpty());
    }

    void checkRefusesOnlyWhatIsUnsafe()
    {
        QString reason;
        // The maker adds an empty array inside the given depth, so MaxNesting - 1 gives exactly
        // MaxNesting arrays, the deepest file still allowed.
        QVERIFY(PlistCheck::isSafeToParse(deeplyNestedBinary(PlistCheck::MaxNesting - 1), &reason));
        QVERIFY(
            !PlistCheck::isSafeToParse(deeplyNestedBinary(PlistCheck::MaxNesting + 1), &reason));
        QVERIFY(reason.contains(QLatin1String("nesting")));
        // Shared references are fine in themselves: two levels expand to 256 leaves and pass.
        // Eight levels expand to about 4.3 thousand million from a file of 211 bytes and must be
        // refused.
        QVERIFY(PlistCheck::isSafeToParse(exponentialBinary(2), &reason));
        QVERIFY(!PlistCheck::isSafeToParse(exponentialBinary(8), &reason));
    }

    void damagedFilesFailCleanly()
    {
        QList<Record> records;
        for (int i = 0; i < 40; ++i)
            records.append({QStringLiteral("Person %1").arg(i), true, false,
                            gmtDate(1950 + i, 3, 1 + i % 28)});
        const QByteArray good = archive(records);
        // A fixed seed, so a failing round comes back with the same damage on the next run.
        QRandomGenerator random(20240314);
        int failed = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(random.bounded(4));
            // Overwrites one to four bytes at random places. The new byte may equal the old one or
            // only change a letter in a name, so a successful decode is allowed; a failure must
            // carry the usual code.
            for (int k = 0; k < flips; ++k)
                bad[qsizetype(random.bounded(quint32(bad.size())))] = char(random.bounded(256));
            const Decoded d = unarchive(bad);
            if (!d.root) {
                ++failed;
                QCOMPARE(d.error.code, qint64(4864));
            }
        }
        // Makes sure the rounds did reach the error path, or the check inside the loop would have
        // tested nothing.
        QVERIFY(failed > 0);
        // Tries every seventh length, from the empty file up to just short of the whole one. Each
        // cut loses at least the last byte of the trailer, so none of these may decode.
        for (qsizetype cut = 0; cut < good.size(); cut += 7)
            QVERIFY(!unarchive(good.left(cut)).root);
    }
};

QTEST_GUILESS_MAIN(TestKeyedArchive)
#include "tst_keyedarchive.moc"
