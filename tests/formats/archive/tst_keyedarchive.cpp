/*
 * Checks the writer and the reader of keyed archives against each other and against libplist.
 * Archives come from three sources: KeyedArchiver through archive(), libplist trees through
 * Builder, and bytes laid out by hand through RawPlist and OddArchive. They are read with
 * unarchive(), which decodes the same bytes with our binary reader and through libplist's tree and
 * notes differences in the shared list disagreements; cleanup() then fails the test and empties
 * the list. The tables pass maker functions or small structs, so a row's archive is built only
 * when the row runs.
 */
#include "formats/archive/binaryplistwriter.h"
#include "formats/archive/keyedarchiver.h"
#include "formats/archive/keyedunarchiver.h"
#include "formats/archive/plistcheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <plist/plist.h>

namespace {

// What the archives in these tests carry. The defaults are also what a record gets for a key that
// its archive lacks.
struct Record
{
    QString name;
    bool active = false;
    bool locked = false;
    DateComponents date;
};

// The calendar and the components each carry the zone, since the archive stores both; in the
// written graph the two refer to one shared zone object.
DateComponents gmtDate(qint64 y, qint64 m, qint64 d)
{
    DateComponents c(y, m, d, Calendar::gregorian(gmtTimeZone()));
    c.timeZone = gmtTimeZone();
    return c;
}

// The class name and the four keys must be the same as in unarchiveWith. The callback is called
// with the index of the record to encode.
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

// The items of root are indexes into built, not records. One record may be listed twice, and after
// a failure built may hold records although root is empty.
struct Decoded
{
    std::optional<KeyedUnarchiver::Root> root;
    QList<Record> built;
    QMError error;
};

using DecodeFunction = decltype(&KeyedUnarchiver::decodeRoot);

// Runs either decoder, since both have the signature of decodeRoot. The callback appends a record
// for each object that is decoded.
Decoded unarchiveWith(DecodeFunction decode, const QByteArray& data)
{
    Decoded d;
    d.root = decode(
        data, QStringLiteral("Birthday"),
        [&](KeyedDecoder& decoder) {
            Record r;
            // A missing or nil name becomes an empty text here. A name of a wrong type is the
            // decoder's to refuse; that makes the whole read fail and not just this value.
            r.name = decoder.decodeStringForKey(QStringLiteral("name")).value_or(QString());
            r.active = decoder.decodeBoolForKey(QStringLiteral("active"));
            r.locked = decoder.decodeBoolForKey(QStringLiteral("locked"));
            r.date = decoder.decodeDateComponentsForKey(QStringLiteral("date"))
                         .value_or(DateComponents());
            d.built.append(r);
        },
        &d.error);
    // A decoder may say that the list is simply the records in the order they were built and leave
    // items empty. Writing out 0, 1, 2 for three records gives the callers one form to deal with.
    if (d.root && d.root->builtInOrder) {
        // Both answers at once would contradict the decoder's own contract, so this stops the
        // program and not just one test.
        if (!d.root->items.empty())
            qFatal("items given although built in order");
        for (qsizetype i = 0; i < d.built.size(); ++i)
            d.root->items.push_back(i);
    }
    return d;
}

// Puts an outcome into one line, so that two outcomes can be compared and printed. Whatever is
// left out here is not compared between the two readers.
QString describe(const Decoded& d)
{
    // The detail is included, so the readers must fail for the same stated reason and not merely
    // both fail.
    if (!d.root)
        return QStringLiteral("failed: %1 %2 %3")
            .arg(d.error.domain)
            .arg(d.error.code)
            .arg(d.error.detail);
    QStringList parts{d.root->isList ? QStringLiteral("list") : QStringLiteral("object")};
    for (const qsizetype i : d.root->items) {
        const Record& r = d.built.at(i);
        // The name is given in hex, so Al becomes 416c. A percent sign in a damaged name therefore
        // cannot be taken for a placeholder by the following arg() calls, and a NUL stays visible.
        parts.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                         .arg(QString::fromLatin1(r.name.toUtf8().toHex()))
                         .arg(r.active)
                         .arg(r.locked)
                         .arg(r.date.year)
                         .arg(r.date.month)
                         .arg(r.date.day)
                         .arg(r.date.calendar ? r.date.calendar->identifier : QStringLiteral("-"))
                         .arg(r.date.timeZone ? QString::fromUtf8(r.date.timeZone->id())
                                              : QStringLiteral("-")));
    }
    // The number of records built, which shows when one reader decodes a record twice that the
    // other shares.
    parts.append(QString::number(d.built.size()));
    return parts.join(u' ');
}

// Where our reader of the binary form and libplist's tree disagree; checked after every test.
QStringList disagreements;

// Every read in these tests goes through both paths, which must give the same result.
Decoded unarchive(const QByteArray& data)
{
    // The result of our own reader is the one returned; the libplist result serves for the
    // comparison alone.
    Decoded d = unarchiveWith(&KeyedUnarchiver::decodeRoot, data);
    const Decoded viaLibplist = unarchiveWith(&KeyedUnarchiver::decodeRootThroughLibplist, data);
    const QString ours = describe(d);
    const QString theirs = describe(viaLibplist);
    // At most five are kept, each with shortened texts, so that a fuzzing loop cannot produce an
    // endless message.
    if (ours != theirs && disagreements.size() < 5)
        disagreements.append(
            QStringLiteral("%1 bytes starting %2: ours %3, libplist %4")
                .arg(data.size())
                .arg(QString::fromLatin1(data.left(16).toHex()), ours.left(300), theirs.left(300)));
    return d;
}

// A binary property list put together object by object, for forms no writer we have makes.
// References take two bytes, offsets four.
class RawPlist
{
public:
    // Returns the object's index, which is what ref(), array() and dict() take. This is the number
    // of the object in the file, not a UID of the archive.
    int add(const QByteArray& object)
    {
        m_objects.append(object);
        return int(m_objects.size() - 1);
    }
    // Gives out an index before the content is known, for an object that refers to later ones. It
    // has to be filled with set() before finish(), as an empty entry takes no bytes in the file.
    int reserve() { return add(QByteArray()); }
    void set(int index, const QByteArray& object) { m_objects[index] = object; }

    // High byte first: object 300 is written as 01 2C. This limits a file to 65,536 objects.
    static QByteArray ref(int r) { return QByteArray(1, char(r >> 8)) + char(r & 0xFF); }
    // The marker byte has the type in its high half and a length below 15 in its low half. From 15
    // on, the low half is F and a two-byte integer follows: 20 ASCII characters begin with 5F 11
    // 00 14. Lengths above 65,535 do not fit.
    static QByteArray withLength(int high, qsizetype length)
    {
        if (length < 15)
            return QByteArray(1, char((high << 4) | int(length)));
        return QByteArray(1, char((high << 4) | 0x0F)) + char(0x11) + char(length >> 8) +
               char(length & 0xFF);
    }
    static QByteArray ascii(const QByteArray& text) { return withLength(5, text.size()) + text; }
    // The length counts 16-bit units, not bytes. The units are written as given, so unpaired
    // surrogates can be put into a file.
    static QByteArray utf16(const QList<quint16>& units)
    {
        QByteArray o = withLength(6, units.size());
        for (const quint16 u : units)
            o.append(char(u >> 8)).append(char(u & 0xFF));
        return o;
    }
    // Takes eight bytes whatever the value: 1977 is 13 00 00 00 00 00 00 07 B9. Negative values
    // come out as two's complement.
    static QByteArray integer(qint64 v)
    {
        QByteArray o(1, char(0x13));
        for (int k = 7; k >= 0; --k)
            o.append(char(quint64(v) >> (8 * k)));
        return o;
    }
    // The low half of the marker is the number of bytes less one, so 3 is 80 03 in one byte and
    // 88, eight zero bytes and 03 in nine.
    static QByteArray uid(quint64 v, int bytes = 1)
    {
        QByteArray o(1, char(0x80 | (bytes - 1)));
        // Bytes above the eighth are written as zero without a shift, because shifting a 64-bit
        // value by 64 or more is undefined.
        for (int k = bytes - 1; k >= 0; --k)
            o.append(k < 8 ? char(v >> (8 * k)) : char(0));
        return o;
    }
    // The high half of the marker is A for an array; passing C writes the same references as a
    // set.
    static QByteArray array(const QList<int>& refs, int high = 0xA)
    {
        QByteArray o = withLength(high, refs.size());
        for (const int r : refs)
            o.append(ref(r));
        return o;
    }
    // The references of the keys come first, then those of the values in the same order: two
    // entries are laid out as D2 k1 k2 v1 v2. Repeated keys are written as they are, which
    // libplist's own dictionary could not hold.
    static QByteArray dict(const QList<std::pair<int, int>>& entries)
    {
        QByteArray o = withLength(0xD, entries.size());
        for (const auto& e : entries)
            o.append(ref(e.first));
        for (const auto& e : entries)
            o.append(ref(e.second));
        return o;
    }

    // Lays out the header, the objects, the offset table and the 32-byte trailer. It changes
    // nothing, so it can be called to measure the size and again after a set().
    QByteArray finish(int top) const
    {
        QByteArray out("bplist00");
        QList<quint32> offsets;
        for (const QByteArray& o : m_objects) {
            // Offsets count from the start of the file with its eight-byte header, so object 0
            // lies at offset 8.
            offsets.append(quint32(out.size()));
            out.append(o);
        }
        const quint64 table = quint64(out.size());
        for (const quint32 o : offsets)
            out.append(char(o >> 24)).append(char(o >> 16)).append(char(o >> 8)).append(char(o));
        QByteArray trailer(32, '\0');
        // The trailer gives the size of an offset, four bytes, and of a reference, two. These must
        // agree with the table written above and with ref().
        trailer[6] = 4;
        trailer[7] = 2;
        // Three eight-byte numbers, high byte first: the number of objects, the index of the top
        // object and the offset of the table.
        for (int k = 0; k < 8; ++k) {
            trailer[8 + k] = char(quint64(offsets.size()) >> (56 - 8 * k));
            trailer[16 + k] = char(quint64(top) >> (56 - 8 * k));
            trailer[24 + k] = char(table >> (56 - 8 * k));
        }
        return out + trailer;
    }

private:
    QList<QByteArray> m_objects;
};

// A keyed archive of one Birthday record made of raw objects, with hooks for odd forms.
struct OddArchive
{
    // The QByteArray fields are finished objects with marker and length, which make() puts in
    // place unread. Left as they are, the fields give an ordinary archive, so a test changes just
    // the one form it is about.
    QByteArray name = RawPlist::ascii("Alice");
    QByteArray year = RawPlist::integer(1977);
    QByteArray nameKey = RawPlist::ascii("name");
    QByteArray yearKey = RawPlist::ascii("NS.year");
    QByteArray archiver = RawPlist::ascii("NSKeyedArchiver");
    int nameUidBytes = 1;
    // The marker half for the list's elements, passed to RawPlist::array(); A is an array and C a
    // set.
    int listHigh = 0xA;
    // Put into the record under the key "x", which nobody reads.
    QByteArray unused = RawPlist::integer(0);
    // Adds a second entry for name with the text Second, which must not win over Alice.
    bool duplicateName = false;
    // A second "NS.year" and a text "NS.day" after the date's first entries.
    bool duplicateDateKeys = false;
    // Adds an entry to the record whose key is an integer, which a property list dictionary does
    // not allow.
    bool numberAsKey = false;

    QByteArray make() const
    {
        RawPlist p;
        auto str = [&](const char* s) { return p.add(RawPlist::ascii(s)); };
        const int kNull = str("$null");
        // Reserved because the object table and the top dictionary are referred to, or finished,
        // only after the objects they hold exist.
        const int objects = p.reserve();
        const int top = p.reserve();
        const int kClass = str("$class"), kClasses = str("$classes"),
                  kClassname = str("$classname");
        // Adds a class description whose chain is the class itself and NSObject, and returns its
        // index in the file.
        auto cls = [&](const char* name) {
            const int n = str(name);
            const int obj = str("NSObject");
            const int chain = p.add(RawPlist::array({n, obj}));
            return p.add(RawPlist::dict({{kClassname, n}, {kClasses, chain}}));
        };
        // $objects: 0 $null, 1 the list, 2 the record, 3 the name, 4 the date, 5-7 classes.
        QList<int> o(8);
        // Two numberings meet here. The positions in this list are the archive's UIDs, while the
        // values are the indexes of the objects in the file. The record is UID 2 wherever its
        // dictionary may lie in the file.
        o[0] = kNull;
        const int uid1 = p.add(RawPlist::uid(1)), uid2 = p.add(RawPlist::uid(2));
        const int uid3 = p.add(RawPlist::uid(3, nameUidBytes)), uid4 = p.add(RawPlist::uid(4));
        const int uid5 = p.add(RawPlist::uid(5)), uid6 = p.add(RawPlist::uid(6)),
                  uid7 = p.add(RawPlist::uid(7));
        o[1] = p.add(RawPlist::dict(
            {{str("NS.objects"), p.add(RawPlist::array({uid2}, listHigh))}, {kClass, uid5}}));
        // Kept in a variable because the duplicate entry below refers to this same key object.
        const int kName = p.add(nameKey);
        QList<std::pair<int, int>> record = {{kName, uid3},
                                             {str("active"), p.add(QByteArray(1, char(0x09)))},
                                             {str("locked"), p.add(QByteArray(1, char(0x08)))},
                                             {str("date"), uid4},
                                             {str("x"), p.add(unused)},
                                             {kClass, uid6}};
        // The second value is a text in place, not a UID, so a reader that let the last entry win
        // would not get Alice.
        if (duplicateName)
            record.append({kName, p.add(RawPlist::ascii("Second"))});
        if (numberAsKey)
            record.append({p.add(RawPlist::integer(5)), kNull});
        o[2] = p.add(RawPlist::dict(record));
        o[3] = p.add(name);
        QList<std::pair<int, int>> date = {{p.add(yearKey), p.add(year)},
                                           {str("NS.month"), p.add(RawPlist::integer(5))},
                                           {str("NS.day"), p.add(RawPlist::integer(3))},
                                           {kClass, uid7}};
        // These use key objects of their own, unlike the repeated name. A reader that took the
        // later entries would see the year 1999, and a text where the day should be a number.
        if (duplicateDateKeys)
            date += {{str("NS.year"), p.add(RawPlist::integer(1999))},
                     {str("NS.day"), p.add(RawPlist::ascii("3"))}};
        o[4] = p.add(RawPlist::dict(date));
        o[5] = cls("NSArray");
        o[6] = cls("Birthday");
        o[7] = cls("NSDateComponents");
        // Only now are the UIDs 0 to 7 all known, so the reserved objects get their content.
        p.set(objects, RawPlist::array(o));
        p.set(top, RawPlist::dict({{str("root"), uid1}}));
        const int root = p.add(RawPlist::dict(
            {{str("$archiver"), p.add(archiver)}, {str("$top"), top}, {str("$objects"), objects}}));
        return p.finish(root);
    }
};

// Three levels of arrays, each holding the one below `fan` times, hidden in the object table
// of an otherwise empty list, padded with data to about `bytes`: small on disk, enormous in
// libplist's tree.
QByteArray threeLevelArchive(int fan, qsizetype bytes)
{
    // The list that root points to is UID 1 and is empty. The nested arrays and the padding stand
    // in the object table without a UID that refers to them, so only a reader that expands the
    // whole file meets them.
    RawPlist p;
    auto str = [&](const char* s) { return p.add(RawPlist::ascii(s)); };
    const int kNull = str("$null");
    const int leaf = str("x");
    int level = leaf;
    // Each pass makes one array whose entries all point to the same object below. With a fan of
    // 317 it takes about 640 bytes on disk, yet three levels stand for 317 x 317 x 317 =
    // 31,855,013 leaves.
    for (int k = 0; k < 3; ++k)
        level = p.add(RawPlist::array(QList<int>(fan, level)));
    // An empty data object for now: the size of the rest of the file has to be measured before the
    // padding can be chosen.
    const int padding = p.add(RawPlist::withLength(4, 0));
    const int kClass = str("$class");
    const int n = str("NSArray");
    const int classes = p.add(RawPlist::array({n}));
    const int cls = p.add(RawPlist::dict({{str("$classname"), n}, {str("$classes"), classes}}));
    const int list = p.add(RawPlist::dict(
        {{str("NS.objects"), p.add(RawPlist::array({}))}, {kClass, p.add(RawPlist::uid(2))}}));
    const int objects = p.add(RawPlist::array({kNull, list, cls, level, padding}));
    const int top = p.add(RawPlist::dict({{str("root"), p.add(RawPlist::uid(1))}}));
    const int root = p.add(RawPlist::dict({{str("$archiver"), str("NSKeyedArchiver")},
                                           {str("$top"), top},
                                           {str("$objects"), objects}}));
    // Leaves 16 bytes for the padding's longer header and never goes below zero. The empty padding
    // took one byte and the new header takes six, so the file ends up 11 bytes short of the size
    // asked for.
    const qsizetype rest = qMax<qsizetype>(0, bytes - p.finish(root).size() - 16);
    // Data longer than 65,535 bytes needs a four-byte length.
    QByteArray data = QByteArray(1, char(0x4F)) + char(0x12) + char(rest >> 24) + char(rest >> 16) +
                      char(rest >> 8) + char(rest) + QByteArray(rest, 'p');
    // Replaces the object under the same index, so no reference changes; finish() then works out
    // the offsets anew.
    p.set(padding, data);
    return p.finish(root);
}

// A canonical text of a parsed node: keys sorted, UIDs as @n, strings quoted.
QString dump(plist_t node)
{
    // Recursive, so it is meant for the small trees of these tests. The node stays the caller's;
    // only the copies that libplist hands out are freed here.
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* s = nullptr;
        // libplist allocates a copy of the text, which has to be freed after QString has taken it.
        plist_get_string_val(node, &s);
        const QString out = u'"' + QString::fromUtf8(s) + u'"';
        free(s);
        return out;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Read as signed, so that a stored two's complement value such as -1 is shown as -1 and
        // not as 18446744073709551615.
        return QString::number(qint64(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        // Fixed notation with one decimal, so large times are not printed with an exponent.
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
        // At the end libplist sets value to null, which stops the loop. The key is a fresh copy on
        // each step and is freed in the body, while the value still belongs to the dictionary.
        for (plist_dict_next_item(node, it, &key, &value); value;
             plist_dict_next_item(node, it, &key, &value)) {
            items.append(QString::fromUtf8(key) + u':' + dump(value));
            free(key);
            key = nullptr;
        }
        free(it);
        // The order of entries means nothing in a dictionary, so sorting lets the expected texts
        // be written in one fixed order.
        items.sort();
        return u'{' + items.join(u',') + u'}';
    }
    default:
        // Other kinds, such as data and dates, are not told apart; the expected texts use none of
        // them.
        return QStringLiteral("?");
    }
}

// Builds archives by hand (through libplist, which is fine for small inputs) so that the
// reader can be shown forms our own writer never produces.
class Builder
{
public:
    // The reader takes UID 0 for nil, so $null has to be the first object. The first object a test
    // adds is therefore UID 1.
    Builder() : m_objects(plist_new_array()) { add(plist_new_string("$null")); }
    ~Builder() { plist_free(m_objects); }

    // The UID that the next add() will return. It allows an object to refer to itself or to
    // objects added right after it.
    quint64 next() const { return m_count; }
    // The array takes the node over, so the caller must neither free it nor put it into a second
    // place. The return value is the node's UID.
    quint64 add(plist_t node)
    {
        plist_array_append_item(m_objects, node);
        return m_count++;
    }
    quint64 str(const char* s) { return add(plist_new_string(s)); }
    // The values are handed over to the new dictionary, so each must be a fresh node.
    quint64 dict(std::initializer_list<std::pair<const char*, plist_t>> entries)
    {
        plist_t d = plist_new_dict();
        for (const auto& [k, v] : entries)
            plist_dict_set_item(d, k, v);
        return add(d);
    }
    quint64 cls(const char* name, std::initializer_list<const char*> chain)
    {
        plist_t classes = plist_new_array();
        for (const char* c : chain)
            plist_array_append_item(classes, plist_new_string(c));
        // The names stand in the description directly and not as UIDs.
        return dict({{"$classname", plist_new_string(name)}, {"$classes", classes}});
    }
    static plist_t uid(quint64 n) { return plist_new_uid(n); }
    // libplist is given an unsigned number, so -5 goes in as 18446744073709551611; the reader must
    // turn it back.
    static plist_t integer(qint64 n) { return plist_new_uint(uint64_t(n)); }

    // The usual pieces: a GMT zone, a Gregorian calendar, and components with a year.
    quint64 zone()
    {
        // The dictionary comes first and names the UIDs of the two objects after it. The three
        // calls below must stay in this order with nothing added between them.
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
        // Takes six UIDs in a row. If the calendar is 10, its identifier is 11, the zone 12 with
        // its name 13 and class 14, and the calendar's class 15. Reordering the calls would break
        // these references.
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
        // The class description is made once, and 0 can mark it as not yet made since 0 is $null.
        // The first call thus uses two UIDs and later calls one, so a test that predicts a UID
        // must have called this before.
        if (!m_componentsClass)
            m_componentsClass = cls("NSDateComponents", {"NSDateComponents", "NSObject"});
        plist_t d = plist_new_dict();
        for (const auto& [k, v] : entries)
            plist_dict_set_item(d, k, v);
        plist_dict_set_item(d, "$class", uid(m_componentsClass));
        return add(d);
    }
    quint64 record(plist_t name, plist_t date, const char* className = "Birthday")
    {
        // Added before the record, so the record's UID is the one returned and not necessarily the
        // next() seen before the call.
        const quint64 c = recordClass(className);
        plist_t d = plist_new_dict();
        // Null leaves the key out altogether, which is not the same as uid(0), a key that refers
        // to nil.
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
        // Records of one class share a description, as they do in archives from our writer.
        if (!m_recordClasses.contains(key))
            m_recordClasses.insert(key, cls(className, {className, "NSObject"}));
        return m_recordClasses.value(key);
    }
    quint64 list(const QList<quint64>& items, const char* className = "NSArray",
                 bool numberedKeys = false)
    {
        // Adds a class description on each call, ahead of the list. The list's own UID is
        // therefore next() + 1 as seen before the call, which the list that contains itself relies
        // on.
        const quint64 c = cls(className, {className, "NSArray", "NSObject"});
        plist_t d = plist_new_dict();
        // The older way to store elements: separate keys NS.object.0, NS.object.1 and so on in
        // place of one NS.objects array.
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
    // A builder makes one archive. Afterwards its array is empty and lacks $null while the count
    // runs on, so UIDs from further calls would not fit.
    QByteArray finish(plist_t root, Form form = Form::Binary,
                      const char* archiver = "NSKeyedArchiver")
    {
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "$archiver", plist_new_string(archiver));
        plist_dict_set_item(top, "$version", plist_new_uint(100000));
        plist_t t = plist_new_dict();
        // Without a root, $top is still there but empty, which is a case of its own for the
        // reader.
        if (root)
            plist_dict_set_item(t, "root", root);
        plist_dict_set_item(top, "$top", t);
        plist_dict_set_item(top, "$objects", m_objects);
        // The old array now belongs to top and is freed with it. The destructor needs one of its
        // own to free.
        m_objects = plist_new_array();
        char* out = nullptr;
        uint32_t length = 0;
        if (form == Form::Binary)
            plist_to_bin(top, &out, &length);
        else
            plist_to_xml(top, &out, &length);
        // Copies the bytes, so libplist's buffer can be freed at once.
        const QByteArray data(out, qsizetype(length));
        free(out);
        plist_free(top);
        return data;
    }

private:
    // Owned by the builder until finish() hands it to the finished tree.
    plist_t m_objects;
    // Runs along with the length of the array, so it is both the number of objects and the next
    // UID.
    quint64 m_count = 0;
    quint64 m_componentsClass = 0;
    QHash<QByteArray, quint64> m_recordClasses;
};

using Maker = std::function<QByteArray()>;

// Holds a function and not the bytes: the list of cases is made anew for each row, and some of the
// archives are many megabytes long.
struct RejectCase
{
    const char* name;
    Maker make;
};

// A file whose nesting goes `depth` arrays deep, in the binary form.
QByteArray deeplyNestedBinary(int depth)
{
    // Object i is an array (A1) whose one element is object i + 1, and the last is an empty array
    // (A0). A depth of 3 gives four arrays in all.
    QByteArray d("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < depth; ++i) {
        offsets.append(quint32(d.size()));
        d.append(char(0xA1));
        const quint32 ref = quint32(i + 1);
        // References take four bytes here, because a depth of 100,000 is beyond the 65,535 that
        // two bytes can hold.
        d.append(char(ref >> 24)).append(char(ref >> 16)).append(char(ref >> 8)).append(char(ref));
    }
    offsets.append(quint32(d.size()));
    d.append(char(0xA0));
    const quint32 table = quint32(d.size());
    for (quint32 o : offsets)
        d.append(char(o >> 24)).append(char(o >> 16)).append(char(o >> 8)).append(char(o));
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    const quint64 count = quint64(offsets.size());
    // The bytes for the top object stay zero, so object 0, the outermost array, is the root.
    for (int k = 0; k < 8; ++k) {
        trailer[8 + k] = char(count >> (56 - 8 * k));
        trailer[24 + k] = char(quint64(table) >> (56 - 8 * k));
    }
    return d + trailer;
}

// Each array holds the next one 16 times: tiny on disk, astronomically large once expanded.
QByteArray exponentialBinary(int levels)
{
    // With 12 levels the file has 295 bytes: 8 for the header, 12 arrays of 19, one boolean, a
    // table of 26 and the trailer of 32. Written out it would hold 16 to the 12th power, some 281
    // trillion, booleans.
    QByteArray d("bplist00");
    QList<quint32> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets.append(quint32(d.size()));
        // The length 16 does not fit the marker's low half, so AF is followed by a one-byte
        // integer, 10 10. The sixteen references after it take one byte each.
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
    trailer[6] = 2;
    trailer[7] = 1;
    // The number of objects is written in a single byte and the table's offset in two, which is
    // enough for the few levels used here.
    trailer[15] = char(offsets.size());
    trailer[30] = char(table >> 8);
    trailer[31] = char(table);
    return d + trailer;
}

// Each case must make both readers fail with the same error. Most are sound property lists in
// which one thing is wrong, so it is the check for that thing that has to catch it.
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
             // The header is still right, but the trailer at the end, which says where the table
             // lies, is gone.
             return archive({{"Alice", true, false, gmtDate(1977, 5, 3)}}).left(60);
         }},
        {"property list that is no archive",
         []() -> QByteArray {
             B b;
             // The only fault is the archiver's name, which has to be refused before anything else
             // is looked at; the root would be out of range as well.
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
             // UID 0 is $null, so there is a root entry but no object behind it.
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
             // The inner list is a valid empty list, and would do as the root; it is refused as an
             // element.
             const quint64 inner = b.list({});
             return b.finish(B::uid(b.list({inner})));
         }},
        {"list holds a record of another class",
         []() -> QByteArray {
             B b;
             // The record has the right keys but the wrong class name, so the class decides and
             // not the shape.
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
             // The number stands in the record itself, where a name would be a UID.
             const quint64 r = b.record(B::integer(7), nullptr);
             return b.finish(B::uid(b.list({r})));
         }},
        {"name is a date object",
         []() -> QByteArray {
             B b;
             const quint64 c = b.cls("NSDate", {"NSDate", "NSObject"});
             // A proper object of a known class, but not one that may stand for a text.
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
             // The name is valid, so the failure has to come from the date, a UID that leads to a
             // plain string.
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(b.str("1977-05-03")));
             return b.finish(B::uid(b.list({r})));
         }},
        {"year is text",
         []() -> QByteArray {
             B b;
             const quint64 d = b.components({{"NS.year", plist_new_string("1977")}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(d));
             return b.finish(B::uid(b.list({r})));
         }},
        {"calendar is a string",
         []() -> QByteArray {
             B b;
             // The calendar has to be an object with an identifier of its own; its bare name is
             // not enough.
             const quint64 d = b.components({{"NS.calendar", B::uid(b.str("gregorian"))}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(d));
             return b.finish(B::uid(b.list({r})));
         }},
        {"active is text",
         []() -> QByteArray {
             B b;
             // Builder::record() always writes booleans, so a valid archive is made first and
             // changed afterwards.
             const quint64 r = b.record(B::uid(b.str("Alice")), nullptr);
             QByteArray data = b.finish(B::uid(b.list({r})));
             // Replace the boolean by a string in the parsed tree and write it again.
             plist_t p = nullptr;
             plist_from_bin(data.constData(), uint32_t(data.size()), &p);
             // The UID r is the index in $objects. Both calls return nodes that still belong to
             // the tree, so only p is freed at the end.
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
             // Read after the class exists, so the components added next get exactly this UID and
             // their calendar entry points back at them.
             const quint64 self = b.next();
             b.components({{"NS.calendar", B::uid(self)}});
             const quint64 r = b.record(B::uid(b.str("Alice")), B::uid(self));
             return b.finish(B::uid(b.list({r})));
         }},
        {"list contains itself",
         []() -> QByteArray {
             B b;
             const quint64 self = b.next() + 1; // after its class
             return b.finish(B::uid(b.list({self})));
         }},
        {"class description refers to itself",
         []() -> QByteArray {
             B b;
             // The object names itself as its class description, so a reader that follows the
             // class without a limit would never finish.
             const quint64 self = b.next();
             b.dict({{"$class", B::uid(self)}});
             return b.finish(B::uid(self));
         }},
        {"XML with {CF$UID} out of range",
         []() -> QByteArray {
             B b;
             return b.finish(B::uid(1000), B::Form::Xml);
         }},
        {"binary nesting 100000 deep", []() -> QByteArray { return deeplyNestedBinary(100000); }},
        {"XML nesting 1000000 deep",
         []() -> QByteArray {
             // The tags are balanced and the XML is well formed. Only the depth is a problem, for
             // any reader that recurses once per level.
             return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") +
                    QByteArray("<array>").repeated(1000000) +
                    QByteArray("</array>").repeated(1000000) + QByteArray("</plist>");
         }},
        {"XML nesting hidden behind a comment",
         []() -> QByteArray {
             // The closing tags are inside comments, so the arrays really go 200 deep. A scan that
             // counted those tags would think the depth never rises above one.
             return QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">") +
                    QByteArray("<array><!-- </array> -->").repeated(200) + QByteArray("</plist>");
         }},
        {"exponential expansion", []() -> QByteArray { return exponentialBinary(12); }},
    };
}

} // namespace

// Lets the types travel through QTest::addColumn and QFETCH, which keep their values as variants.
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Record)
Q_DECLARE_METATYPE(OddArchive)

class TestKeyedArchive : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row of each test. The list is emptied before the check, because a failing
    // QVERIFY2 returns at once and the entries would otherwise fail the next row too.
    void cleanup()
    {
        const QStringList found = std::exchange(disagreements, {});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void writesTheGraphOfTheOtherPlatform()
    {
        // The first record has a year and the second has none, so the graph shows both how things
        // are shared and how an undefined field is left out.
        const QByteArray data =
            archive({{"Alice", true, false, gmtDate(1977, 5, 3)},
                     {"Bob", true, false, gmtDate(DateComponents::Undefined, 12, 24)}});
        plist_t p = nullptr;
        plist_from_memory(data.constData(), uint32_t(data.size()), &p);
        QVERIFY(p);
        QCOMPARE(dump(plist_dict_get_item(p, "$archiver")), QStringLiteral("\"NSKeyedArchiver\""));
        QCOMPARE(dump(plist_dict_get_item(p, "$version")), QStringLiteral("100000"));
        QCOMPARE(dump(plist_dict_get_item(p, "$top")), QStringLiteral("{root:@1}"));
        // Still part of p, so it must be read before plist_free and not freed itself.
        plist_t objects = plist_dict_get_item(p, "$objects");
        // The position of a line is its UID, so the order matters. Objects are numbered as they
        // are first reached, and a class description follows the contents of its first object: the
        // record is 2, its name 3, its date 4 and the record's class 14. The second date uses
        // calendar 5 and zone 7 again, and has no NS.year entry.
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
        // Freed before the comparison, since a failing QCOMPARE returns from the function.
        plist_free(p);
        QCOMPARE(actual, expected);
    }

    void writerSharesScalarsAndKeepsFarUidsSmall()
    {
        BinaryPlistWriter w;
        // A large UID must cost only the bytes of its number, not a table that reaches up to it.
        const BinaryPlistWriter::Ref far = w.addUid(60000000);
        std::vector<BinaryPlistWriter::Ref> items{far,
                                                  w.addUid(3),
                                                  w.addUid(3),
                                                  w.addString("x"),
                                                  w.addString("x"),
                                                  w.addInteger(-1),
                                                  w.addBool(true)};
        // Equal scalars give the same reference, so the file stores them once.
        QCOMPARE(items[1], items[2]);
        QCOMPARE(items[3], items[4]);
        // Seven items, but five objects: the UIDs 60000000 and 3, the text, the integer and the
        // boolean.
        QCOMPARE(w.objectCount(), 5);
        const QByteArray data = w.finish(w.addArray(items));
        QVERIFY(data.size() < 200);
        plist_t p = nullptr;
        plist_from_bin(data.constData(), uint32_t(data.size()), &p);
        QVERIFY(p);
        // The array still has seven entries; sharing shortens the file and not the content.
        QCOMPARE(dump(p), QStringLiteral(R"([@60000000,@3,@3,"x","x",-1,true])"));
        plist_free(p);
    }

    void roundTripsWhatItWrites_data()
    {
        QTest::addColumn<QList<Record>>("records");
        QTest::newRow("empty list") << QList<Record>();
        // The last year, 2 to the 40th power, needs more than 32 bits, and -44 has to keep its
        // sign.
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
        // The names repeat after 350, so records 0 and 350 both have Person 0 and the writer can
        // store that text once. The years run from 1900 to 2599.
        for (int i = 0; i < 700; ++i)
            many.append({QStringLiteral("Person %1").arg(i % 350), i % 2 == 0, i % 3 == 0,
                         gmtDate(1900 + i, 1 + i % 12, 1 + i % 28)});
        QTest::newRow("700 records") << many;
        // Past 65,535 objects and bytes: four-byte references and offsets.
        QList<Record> more;
        // The names are all different, so nothing is saved on them. Every ninth record has no
        // year, which mixes dates with three and with two number fields in one file.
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
        QVERIFY2(d.root, qPrintable(d.error.toString()));
        QVERIFY(d.root->isList);
        // Checked before the loop, which reads the items by the indexes of the records.
        QCOMPARE(qsizetype(d.root->items.size()), records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            // The items say where each list element lies in built; reading built by i would assume
            // that the two orders agree.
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
            // The zone inside the calendar is stored separately from that of the components and
            // must come back as well.
            QCOMPARE(got.date.calendar->timeZone, std::optional<QTimeZone>(gmtTimeZone()));
        }
    }

    void readsWhatTheOtherPlatformMayWrite_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("years");
        using B = Builder;
        // Makes a list of one record around the given date fields. The name may be any node, so a
        // row can pass a UID or something odd. Makers copy this helper, as they run long after the
        // data function has returned.
        auto listOfOne = [](B& b, plist_t name,
                            std::initializer_list<std::pair<const char*, plist_t>> date,
                            bool numbered = false, const char* arrayClass = "NSArray") {
            const quint64 d = b.components(date);
            const quint64 r = b.record(name, B::uid(d));
            return B::uid(b.list({r}, arrayClass, numbered));
        };
        QTest::newRow("XML with {CF$UID} references") << Maker([=] {
            B b;
            // Added before the date that refers to it, since its UID is needed for NS.calendar.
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
            // The text is an object with its content under NS.string, and must be read like a
            // plain string.
            const quint64 c = b.cls("NSMutableString", {"NSMutableString", "NSString", "NSObject"});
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
        // A year written as the undefined number has to read like a missing one, and keys that the
        // reader does not know must not make it fail.
        QTest::newRow("undefined year written out, isLeapMonth, unknown keys") << Maker([=] {
            B b;
            return b.finish(listOfOne(b, B::uid(b.str("Dan")),
                                      {{"NS.year", B::integer(DateComponents::Undefined)},
                                       {"NS.month", B::integer(7)},
                                       {"NS.day", B::integer(9)},
                                       {"NS.isLeapMonth", plist_new_bool(0)},
                                       {"NS.era", B::integer(1)},
                                       {"NS.weekday", B::integer(DateComponents::Undefined)}}));
        }) << QStringList{"Dan"} << QList<qint64>{DateComponents::Undefined};
        // The file holds the bits of -5 as an unsigned number; the expected year shows that the
        // reader takes them as signed.
        QTest::newRow("negative year as two's complement") << Maker([=] {
            B b;
            return b.finish(listOfOne(b, B::uid(b.str("Eve")), {{"NS.year", B::integer(-5)}}));
        }) << QStringList{"Eve"} << QList<qint64>{-5};
        QTest::newRow("name nil, date nil") << Maker([=] {
            B b;
            // Both keys are there and refer to $null, which gives an empty name and an undefined
            // year, not an error.
            const quint64 r = b.record(B::uid(0), B::uid(0));
            return b.finish(B::uid(b.list({r})));
        }) << QStringList{""} << QList<qint64>{DateComponents::Undefined};
        QTest::newRow("one record referenced twice")
            << Maker([=] {
                   B b;
                   // Both elements carry the same UID, so two names are expected from a single
                   // decoded record.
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
        // Goes through items, so a record that is listed twice is also collected twice.
        for (qsizetype i : d.root->items) {
            gotNames.append(d.built.at(i).name);
            gotYears.append(d.built.at(i).date.year);
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotYears, years);
        // The names alone would also fit a reader that decoded the record twice. This row checks
        // that it was built once and that both elements have the same index.
        if (QTest::currentDataTag() == QByteArray("one record referenced twice")) {
            QCOMPARE(d.built.size(), 1);
            QCOMPARE(d.root->items.at(0), d.root->items.at(1));
        }
    }

    void aSingleRecordAtTheRootIsNoList()
    {
        Builder b;
        const quint64 r = b.record(Builder::uid(b.str("Alice")), nullptr);
        const Decoded d = unarchive(b.finish(Builder::uid(r)));
        QVERIFY(d.root);
        // A caller can tell a lone record from a list of one only by this flag, as both give one
        // item.
        QVERIFY(!d.root->isList);
        QCOMPARE(d.root->items.size(), size_t(1));
    }

    void rejectsWhatSecureDecodingForbids_data()
    {
        QTest::addColumn<int>("index");
        const QList<RejectCase> cases = rejectCases();
        // A row carries just the index and the test makes the list again, so no archive is built
        // while the table is set up.
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases.at(i).name) << i;
    }

    void rejectsWhatSecureDecodingForbids()
    {
        QFETCH(int, index);
        // Making the list is cheap because the cases hold functions; only the chosen one is run.
        const Decoded d = unarchive(rejectCases().at(index).make());
        QVERIFY(!d.root);
        // Whatever is wrong with the data, the caller sees one domain and one code. The cause is
        // in the detail, which must therefore not be empty.
        QCOMPARE(d.error.domain, QStringLiteral("NSCocoaErrorDomain"));
        QCOMPARE(d.error.code, qint64(4864));
        QVERIFY(!d.error.localizedDescription.isEmpty());
        QVERIFY(!d.error.detail.isEmpty());
    }

    // Our reader of the binary form must take what libplist takes, and read it as libplist
    // reads it, down to its quirks (unusual sizes, texts compared as C strings, the way it
    // drops unpaired surrogates); unarchive compares both paths on every case.
    void readsOddFormsAsLibplistDoes_data()
    {
        QTest::addColumn<OddArchive>("archive");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("year");
        using R = RawPlist;
        const OddArchive plain;
        // Changes a copy, so plain stays ordinary for the rows that follow.
        auto with = [&](auto change) {
            OddArchive a = plain;
            change(a);
            return a;
        };
        QTest::newRow("plain") << plain << true << "Alice" << qint64(1977);
        // The object's length says six bytes, but the text ends at the NUL after two, as a C
        // string does. The length has to be given to QByteArray too, or the rest would be lost
        // before it reached the file.
        QTest::newRow("ASCII text ends at a NUL")
            << with([](OddArchive& a) { a.name = R::ascii(QByteArray("Al\0ice", 6)); }) << true
            << "Al" << qint64(1977);
        QTest::newRow("UTF-16 text") << with([](OddArchive& a) {
            a.name = R::utf16({'J', 0xFC, 'r', 'g', 'e', 'n'});
        }) << true << QStringLiteral("Jürgen")
                                     << qint64(1977);
        // Unlike the ASCII row above, the NUL stays part of the name here, so the two kinds of
        // text need separate handling.
        QTest::newRow("UTF-16 with a NUL inside") << with([](OddArchive& a) {
            a.name = R::utf16({'a', 0, 'b'});
        }) << true << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                                  << qint64(1977);
        QTest::newRow("UTF-16 surrogates: pending lead, lone trail, pair")
            << with([](OddArchive& a) {
                   // A is kept and the lead D800 waits. B is written while it waits, then DC00
                   // completes the pair to U+10000. DC01 has no lead and is dropped, D83D with
                   // DE00 gives U+1F600, and C ends the text.
                   a.name = R::utf16({'A', 0xD800, 'B', 0xDC00, 0xDC01, 0xD83D, 0xDE00, 'C'});
               })
            << true << QString::fromUcs4(U"AB\U00010000\U0001F600C") << qint64(1977);
        QTest::newRow("UTF-16 lead after lead drops both") << with([](OddArchive& a) {
            // The second lead cancels the first and is lost itself, so DC00 finds nothing to
            // complete. Only B is left.
            a.name = R::utf16({0xD800, 0xD801, 0xDC00, 'B'});
        }) << true << "B" << qint64(1977);
        QTest::newRow("empty UTF-16 text is refused")
            << with([](OddArchive& a) { a.name = R::utf16({}); }) << false << "" << qint64(0);
        // The upper eight bytes are 7F each and must be ignored. mid(1) cuts off the marker of the
        // eight-byte integer, so that only its value follows them.
        QTest::newRow("16-byte integer: its low eight bytes") << with([](OddArchive& a) {
            a.year =
                QByteArray(1, char(0x14)) + QByteArray(8, char(0x7F)) + R::integer(1977).mid(1);
        }) << true << "Alice" << qint64(1977);
        // The byte FF is 255 and not -1; only the eight-byte form carries a sign.
        QTest::newRow("one-byte integer is unsigned")
            << with([](OddArchive& a) { a.year = QByteArray(1, char(0x10)) + char(0xFF); }) << true
            << "Alice" << qint64(255);
        // The key must be recognised by its text, although its bytes are not those of the ASCII
        // form.
        QTest::newRow("key in UTF-16") << with([](OddArchive& a) {
            a.yearKey = R::utf16({'N', 'S', '.', 'y', 'e', 'a', 'r'});
        }) << true << "Alice" << qint64(1977);
        // The key has seven bytes, but only the four before the NUL count, so it still is name.
        QTest::newRow("key compared as a C string")
            << with([](OddArchive& a) { a.nameKey = R::ascii(QByteArray("name\0xy", 7)); }) << true
            << "Alice" << qint64(1977);
        QTest::newRow("archiver compared as a C string") << with([](OddArchive& a) {
            a.archiver = R::ascii(QByteArray("NSKeyedArchiver\0z", 17));
        }) << true << "Alice" << qint64(1977);
        QTest::newRow("duplicate key: the first counts")
            << with([](OddArchive& a) { a.duplicateName = true; }) << true << "Alice"
            << qint64(1977);
        QTest::newRow("duplicate keys in a date: the first counts")
            << with([](OddArchive& a) { a.duplicateDateKeys = true; }) << true << "Alice"
            << qint64(1977);
        // The first key is UTF-16 and the later one ASCII. They are equal as texts, so the later
        // one with 1999 must be seen as a repeat although the bytes differ.
        QTest::newRow("duplicate keys in a date, the first in UTF-16") << with([](OddArchive& a) {
            a.duplicateDateKeys = true;
            a.yearKey = R::utf16({'N', 'S', '.', 'y', 'e', 'a', 'r'});
        }) << true << "Alice" << qint64(1977);
        // The UID is written as eight zero bytes and 03; a reader limited to eight bytes would
        // refuse it or lose its place.
        QTest::newRow("nine-byte UID: its low eight bytes")
            << with([](OddArchive& a) { a.nameUidBytes = 9; }) << true << "Alice" << qint64(1977);
        QTest::newRow("list as a set")
            << with([](OddArchive& a) { a.listHigh = 0xC; }) << true << "Alice" << qint64(1977);
        // The next rows put a value under the key that nobody reads. It has to be of an accepted
        // form all the same, as the refused rows below show.
        QTest::newRow("four-byte real")
            << with([](OddArchive& a) { a.unused = QByteArray("\x22\x3f\x80\x00\x00", 5); }) << true
            << "Alice" << qint64(1977);
        QTest::newRow("date") << with([](OddArchive& a) {
            a.unused = QByteArray(1, char(0x33)) + QByteArray(8, '\0');
        }) << true << "Alice" << qint64(1977);
        // Nothing asks for these values, yet each makes the whole file fail, because libplist
        // parses all objects before any is used. Our reader has to look at unread objects as well
        // to agree with it.
        const QList<std::pair<const char*, QByteArray>> refused = {
            {"UID beyond 32 bits, unread", R::uid(quint64(1) << 32, 5)},
            {"null marker, unread", QByteArray(1, char(0x00))},
            {"fill marker, unread", QByteArray(1, char(0x0F))},
            {"two-byte real, unread", QByteArray("\x21\x00\x01", 3)},
            {"four-byte date, unread", QByteArray(1, char(0x32)) + QByteArray(4, '\0')},
        };
        for (const auto& [tag, bytes] : refused)
            QTest::newRow(tag) << with([&](OddArchive& a) { a.unused = bytes; }) << false << ""
                               << qint64(0);
        QTest::newRow("number as a key")
            << with([](OddArchive& a) { a.numberAsKey = true; }) << false << "" << qint64(0);
    }

    void readsOddFormsAsLibplistDoes()
    {
        QFETCH(OddArchive, archive);
        QFETCH(bool, reads);
        QFETCH(QString, name);
        QFETCH(qint64, year);
        const Decoded d = unarchive(archive.make());
        QCOMPARE(bool(d.root), reads);
        // A refused file has no record to look at, so the name and year columns of such rows are
        // mere fillers.
        if (!reads) {
            QCOMPARE(d.error.code, qint64(4864));
            return;
        }
        QCOMPARE(d.built.size(), 1);
        QCOMPARE(d.built.at(0).name, name);
        QCOMPARE(d.built.at(0).date.year, year);
        // The raw record has the bytes 09 for active and 08 for locked, true and false, whatever
        // form the other fields take.
        QVERIFY(d.built.at(0).active);
        QVERIFY(!d.built.at(0).locked);
    }

    // A file whose objects hold each other over three levels expands in libplist's tree to
    // hundreds of times its size (the old bound let through four nodes per byte: 3 GB for an
    // 8 MB file). The check must refuse it before anything is built; our reader never expands.
    void refusesWhatExpandsInThreeLevels()
    {
        // A fan of 317 gives 31,855,013 copies of the leaf. The padding brings the file to 8 MiB,
        // so a bound that only compares the copies with the file's size has much to allow.
        const QByteArray crafted = threeLevelArchive(317, 8 * 1024 * 1024);
        QVERIFY(crafted.size() > 8 * 1000 * 1000);
        QString reason;
        // Asked before anything is read: if the check let the file through, QVERIFY would leave
        // the test here, and libplist would not be made to build the tree.
        QVERIFY(!PlistCheck::isSafeToParse(crafted, &reason));
        QVERIFY2(reason.contains(QLatin1String("expands")), qPrintable(reason));
        const Decoded d = unarchive(crafted);
        QVERIFY(!d.root);
        QCOMPARE(d.error.code, qint64(4864));
        // Under the bound the same shape is an ordinary, empty list.
        const Decoded small = unarchive(threeLevelArchive(20, 16 * 1024));
        // With a fan of 20 there are 20 x 20 x 20 = 8,000 copies for 16 KiB. The nested arrays are
        // not part of the root list, so it reads as empty.
        QVERIFY2(small.root, qPrintable(small.error.toString()));
        QVERIFY(small.root->isList);
        QVERIFY(small.root->items.empty());
    }

    // What the bound allows stays well above what real files need.
    void boundLeavesRoomForRealFiles()
    {
        QList<Record> records;
        // The records all have the same date, so the writer's sharing puts many references on few
        // objects, which is how real files come to expand.
        for (int i = 0; i < 3000; ++i)
            records.append({QStringLiteral("P%1").arg(i), true, false, gmtDate(1950, 1, 1)});
        QString reason;
        QVERIFY2(PlistCheck::isSafeToParse(archive(records), &reason), qPrintable(reason));
        // A file of 400 kB whose tree holds 216,000 copies: still within the bound.
        QVERIFY(PlistCheck::isSafeToParse(threeLevelArchive(60, 400 * 1024), &reason));
    }

    // Damaged files are where two readers part ways; unarchive compares both on each one.
    void bothReadersAgreeOnDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("good");
        QList<Record> records;
        // Mixes what the two readers treat separately: each third name is not ASCII and each
        // fourth date has no year, so damage can hit UTF-16 texts and dates of different sizes.
        for (int i = 0; i < 12; ++i)
            records.append(
                {i % 3 ? QStringLiteral("Person %1").arg(i) : QStringLiteral("Jürgen 王 %1").arg(i),
                 i % 2 == 0, i % 5 == 0,
                 gmtDate(i % 4 ? 1950 + i : DateComponents::Undefined, 3, 1 + i)});
        QTest::newRow("our writer") << archive(records);
        // Uses wider references and offsets than so small a file needs, and keeps equal texts
        // apart, so the same damage meets another layout.
        QTest::newRow("raw objects") << OddArchive().make();
    }

    void bothReadersAgreeOnDamagedFiles()
    {
        QFETCH(QByteArray, good);
        // A fixed seed, so a disagreement found in one run is found again in the next.
        QRandomGenerator random(20261218);
        // Bytes that mean something to the reader: markers, sizes, small references.
        const char telling[] = {0x00,       0x01,       0x02,       0x0F,       0x10,
                                0x11,       0x13,       0x14,       0x22,       0x33,
                                0x50,       0x5F,       0x60,       0x61,       char(0x80),
                                char(0x84), char(0xA0), char(0xC1), char(0xD1), char(0xD8),
                                char(0xDC), char(0xFF)};
        for (int round = 0; round < 3000; ++round) {
            QByteArray bad = good;
            const int changes = 1 + int(random.bounded(3));
            for (int k = 0; k < changes; ++k) {
                const qsizetype at = qsizetype(random.bounded(quint32(bad.size())));
                // Half of the changes use a byte from the table. Wholly random bytes would mostly
                // damage texts and seldom turn one kind of object into another.
                bad[at] = random.bounded(2) ? telling[random.bounded(int(sizeof telling))]
                                            : char(random.bounded(256));
            }
            // The result is dropped on purpose: a damaged file may still read or may fail, as long
            // as both readers say the same.
            unarchive(bad);
            // Stops at the first difference, which cleanup() then reports with the start of the
            // file.
            if (!disagreements.isEmpty())
                break;
        }
    }

    // The fuzzers' corpus and seeds (scripts/fuzz keyed_archive), where they have been run:
    // QM_KEYED_ARCHIVE_CORPUS names other folders, separated by colons.
    void bothReadersAgreeOnTheFuzzCorpus()
    {
        // Empty parts are skipped, so an unset variable gives an empty list and the default
        // folders are used.
        QStringList folders =
            qEnvironmentVariable("QM_KEYED_ARCHIVE_CORPUS").split(u':', Qt::SkipEmptyParts);
        if (folders.isEmpty())
            folders = {QStringLiteral(QM_FUZZ_BUILD "/corpus/keyed_archive"),
                       QStringLiteral(QM_FUZZ_BUILD "/seeds/keyed_archive")};
        int files = 0;
        for (const QString& folder : std::as_const(folders)) {
            // Takes the files directly in the folder. A folder that does not exist gives an empty
            // list and no error.
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
                QFile f(info.filePath());
                if (!f.open(QIODevice::ReadOnly))
                    continue;
                unarchive(f.readAll());
                ++files;
                // Checked after each file, because cleanup() knows only the bytes and not the name
                // of the file they came from.
                if (!disagreements.isEmpty())
                    QFAIL(qPrintable(info.filePath() + u'\n' + disagreements.join(u'\n')));
            }
        }
        // No files at all means that nothing was compared, so the test is skipped and does not
        // count as passed.
        if (files == 0)
            QSKIP("no fuzz corpus here (scripts/fuzz keyed_archive makes one)");
        qInfo("%d files of the fuzz corpus read alike", files);
    }

    void checkRefusesOnlyWhatIsUnsafe()
    {
        QString reason;
        // The helper makes one array more than its argument says, so this file has exactly
        // MaxNesting arrays inside each other and the next one has MaxNesting + 2.
        QVERIFY(PlistCheck::isSafeToParse(deeplyNestedBinary(PlistCheck::MaxNesting - 1), &reason));
        QVERIFY(
            !PlistCheck::isSafeToParse(deeplyNestedBinary(PlistCheck::MaxNesting + 1), &reason));
        QVERIFY(reason.contains(QLatin1String("nesting")));
        // The same shape on both sides of the bound: two levels come to 256 leaves, eight to about
        // 4.3 billion. It is the expansion that is refused and not the sharing.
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
        QRandomGenerator random(20240314);
        int failed = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray bad = good;
            const int flips = 1 + int(random.bounded(4));
            // A byte may be hit twice, get its old value again or lie inside a name, so a file can
            // survive this. Only those that fail are checked for the error code.
            for (int k = 0; k < flips; ++k)
                bad[qsizetype(random.bounded(quint32(bad.size())))] = char(random.bounded(256));
            const Decoded d = unarchive(bad);
            if (!d.root) {
                ++failed;
                QCOMPARE(d.error.code, qint64(4864));
            }
        }
        // Guards the test itself: if no file had failed, the loop would have checked nothing.
        QVERIFY(failed > 0);
        // The trailer is at the very end, so each shorter piece lacks a proper one and has to be
        // refused, beginning with the empty file. Steps of seven keep the number of reads small.
        for (qsizetype cut = 0; cut < good.size(); cut += 7)
            QVERIFY(!unarchive(good.left(cut)).root);
    }
};

QTEST_GUILESS_MAIN(TestKeyedArchive)
#include "tst_keyedarchive.moc"
