/*
 * Builds a keyed archive of a birthday list as a binary property list, in memory. Two numberings
 * run side by side: add() returns an object's number in the file, used by dictionaries and arrays,
 * while a uid holds a position within the $objects array. The fixed positions 0 to 6 must
 * therefore agree with the uids written before that array exists. The records follow from position
 * 7, and finish() adds the offset table and trailer last.
 */
#include "craftedlists.h"

// A list archive of `records` Birthday records whose object numbers all point at the bytes of
// one record with a name of `nameLength` characters, each listed once; or, with oldSpelling, a
// list of `records` records of their own whose elements are "NS.object.0", "NS.object.1", …
QByteArray crowdedList(int records, int nameLength, bool oldSpelling)
{
    // Three-byte references reach object numbers up to 16,777,215; offsets take four bytes.
    WidePlist p(3, 4);
    auto str = [&](const char* s) { return p.add(WidePlist::ascii(s)); };
    const int kClass = str("$class"), kClassname = str("$classname"), kClasses = str("$classes");
    const int kNull = str("$null");
    auto cls = [&](const char* name) {
        const int n = str(name);
        return p.add(p.dict({{kClassname, n}, {kClasses, p.add(p.refs(0xA, {n}))}}));
    };
    // $objects: 0 $null, 1 the list, 2 the name, 3 the date, 4-6 classes, 7… the records.
    const int name = p.add(WidePlist::ascii(QByteArray(nameLength, 'N')));
    const int dateClassUid = p.add(WidePlist::uid(6));
    // Each field is the marker 0x10 and a one-byte integer: year 80, month 5, day 3.
    const int date = p.add(p.dict({{str("NS.year"), p.add(QByteArray(1, char(0x10)) + char(80))},
                                   {str("NS.month"), p.add(QByteArray(1, char(0x10)) + char(5))},
                                   {str("NS.day"), p.add(QByteArray(1, char(0x10)) + char(3))},
                                   {kClass, dateClassUid}}));
    const int listClass = cls("NSArray"), birthdayClass = cls("Birthday"),
              dateClass = cls("NSDateComponents");
    const int kName = str("name"), kActive = str("active"), kLocked = str("locked"),
              kDate = str("date");
    // The single bytes 0x09 and 0x08 are the format's true and false.
    const int yes = p.add(QByteArray(1, char(0x09))), no = p.add(QByteArray(1, char(0x08)));
    const int nameUid = p.add(WidePlist::uid(2)), dateUid = p.add(WidePlist::uid(3)),
              birthdayUid = p.add(WidePlist::uid(5));
    // Each call adds a new dictionary of 31 bytes: one marker byte and ten references of three
    // bytes. The name itself is shared through its uid.
    auto record = [&] {
        return p.add(p.dict({{kName, nameUid},
                             {kActive, yes},
                             {kLocked, no},
                             {kDate, dateUid},
                             {kClass, birthdayUid}}));
    };
    // The -1 holds the list's place until its elements are known, and must be replaced before
    // refs() encodes this array.
    std::vector<int> objects = {kNull, -1, name, date, listClass, birthdayClass, dateClass};
    std::vector<int> elements;
    if (oldSpelling) {
        // Records of their own, each a number of its own.
        for (int i = 0; i < records; ++i)
            objects.push_back(record());
    } else {
        // records must be at least 1 here, as alias() gets the count less one. With 3 records, one
        // is written and two more numbers share its offset, filling positions 7, 8 and 9.
        const int first = record();
        const int more = p.alias(first, records - 1);
        objects.push_back(first);
        for (int i = 0; i < records - 1; ++i)
            objects.push_back(more + i);
    }
    // Element i names position 7 + i, the same in both spellings.
    for (int i = 0; i < records; ++i)
        elements.push_back(p.add(WidePlist::uid(quint64(7 + i))));
    const int listUid = p.add(WidePlist::uid(4));
    if (oldSpelling) {
        std::vector<std::pair<int, int>> entries;
        // The older spelling has one key per element instead of a single array.
        for (int i = 0; i < records; ++i)
            entries.emplace_back(p.add(WidePlist::ascii("NS.object." + QByteArray::number(i))),
                                 elements[size_t(i)]);
        entries.emplace_back(kClass, listUid);
        objects[1] = p.add(p.dict(entries));
    } else {
        objects[1] =
            p.add(p.dict({{str("NS.objects"), p.add(p.refs(0xA, elements))}, {kClass, listUid}}));
    }
    Q_UNUSED(dateClass);
    const int objectsArray = p.add(p.refs(0xA, objects));
    // Position 1 is the list, where a reader of the archive starts.
    const int top = p.add(p.dict({{str("root"), p.add(WidePlist::uid(1))}}));
    const int root = p.add(p.dict({{str("$archiver"), str("NSKeyedArchiver")},
                                   {str("$top"), top},
                                   {str("$objects"), objectsArray}}));
    return p.finish(root);
}
