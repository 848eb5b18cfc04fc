/*
 * Writes a list of records of one class as a keyed archive in binary property list form.
 * archivedRootList() takes a slot for the root and one per record, lets the caller's function put
 * the record's fields into the encoder, and fills the slot once its dictionary is written. Two
 * kinds of number run through the code: a Ref names an object of the property list, an id is an
 * index into the archive's $objects, and uid() turns an id into a Ref that can stand in a
 * dictionary. Slots may be filled in any order, but all before finish() writes the table.
 */
#include "formats/archive/keyedarchiver.h"

#include "formats/archive/binaryplistwriter.h"

#include <QHash>
#include <optional>
#include <vector>

namespace {

using Ref = BinaryPlistWriter::Ref;
using Entries = std::vector<std::pair<Ref, Ref>>;

// Seconds from 2001-01-01 to the start of the Gregorian calendar, 1582-10-15.
constexpr double GregorianStartDate = -13197600000.0;

// Etc/UTC and UTC+00:00, say, both become GMT and so share one archived zone; other ids pass
// through unchanged.
QString timeZoneName(const QTimeZone& zone)
{
    const QByteArray id = zone.id();
    if (id == "UTC" || id == "GMT" || id == "Etc/UTC" || id == "Etc/GMT" || id == "UTC+00:00")
        return QStringLiteral("GMT");
    return QString::fromUtf8(id);
}

// Holds the archive's object table and the look-ups that keep repeated classes, zones and
// calendars to one object each. Texts and dates get a new object every time.
class Graph
{
public:
    BinaryPlistWriter writer;

    // "$null" takes index 0, so uid(0) is nil and no other object can have id 0.
    Graph() { m_objects.push_back(writer.addString(QStringLiteral("$null"))); }

    // Gives out the next index before the object's content exists, so that a parent comes before
    // its children in the table. The 0 is a placeholder that fill() has to replace. The first call
    // returns 1.
    quint64 reserve()
    {
        m_objects.push_back(0);
        return m_objects.size() - 1;
    }
    void fill(quint64 uid, Ref ref) { m_objects[uid] = ref; }
    Ref uid(quint64 value) { return writer.addUid(value); }
    // The same few keys come again for every object; a short list beats hashing them.
    Ref key(const QString& k)
    {
        // Held here, a key's text cannot be freed and reused: the same data is the same key.
        for (const auto& [text, ref] : m_keys)
            if (text.constData() == k.constData() && text.size() == k.size())
                return ref;
        for (const auto& [text, ref] : m_keys)
            if (text == k)
                return ref;
        const Ref ref = writer.addString(k);
        // The list stops at 64 so that the scans stay short. Further keys go to addString() each
        // time, which still returns one Ref per text.
        if (m_keys.size() < 64)
            m_keys.push_back({k, ref});
        return ref;
    }

    // Every call takes a new slot, though equal texts share one string in the property list: two
    // calls with the same value give two ids whose slots hold the same Ref.
    quint64 stringObject(const QString& value)
    {
        const quint64 id = reserve();
        fill(id, writer.addString(value));
        return id;
    }

    // Names and other texts of the records: nearly all different.
    quint64 textObject(const QString& value)
    {
        const quint64 id = reserve();
        fill(id, writer.addUnsharedString(value));
        return id;
    }

    // A class description is appended after the first object of its class.
    Ref classRef(const QString& name)
    {
        if (name == m_lastClass.first)
            return uid(m_lastClass.second);
        if (const auto it = m_classes.constFind(name); it != m_classes.constEnd()) {
            m_lastClass = {name, *it};
            return uid(*it);
        }
        if (const auto it = m_classes.constFind(name); it != m_classes.constEnd())
            return uid(*it);
        // For a class Foo, $classes is [Foo, NSObject], the list that isOfClass() searches when
        // the archive is read.
        const quint64 id = reserve();
        const Ref chain[] = {writer.addString(name), writer.addString(QStringLiteral("NSObject"))};
        const std::pair<Ref, Ref> entries[] = {
            {key(QStringLiteral("$classname")), writer.addString(name)},
            {key(QStringLiteral("$classes")), writer.addArray(chain, 2)},
        };
        fill(id, writer.addDict(entries, 2));
        m_classes.insert(name, id);
        return uid(id);
    }

    quint64 timeZone(const QTimeZone& zone)
    {
        // Nearly every zone is the one just written.
        if (m_lastZone && m_lastZone->first == zone)
            return m_lastZone->second;
        const quint64 id = timeZoneNamed(zone);
        m_lastZone = std::make_pair(zone, id);
        return id;
    }

    quint64 timeZoneNamed(const QTimeZone& zone)
    {
        // The name and not the QTimeZone is the key, so a zone with the id UTC finds the object
        // made for GMT.
        const QString name = timeZoneName(zone);
        if (const auto it = m_timeZones.constFind(name); it != m_timeZones.constEnd())
            return *it;
        const quint64 id = reserve();
        m_timeZones.insert(name, id);
        Entries e;
        e.push_back({key(QStringLiteral("NS.name")), uid(stringObject(name))});
        // A nil NS.data leaves the name as the only description of the zone; the reading side
        // looks at NS.name alone.
        e.push_back({key(QStringLiteral("NS.data")), uid(0)});
        e.push_back({key(QStringLiteral("$class")), classRef(QStringLiteral("NSTimeZone"))});
        fill(id, writer.addDict(e));
        return id;
    }

    quint64 calendar(const Calendar& calendar)
    {
        if (m_lastCalendar && m_lastCalendar->first == calendar)
            return m_lastCalendar->second;
        const quint64 id = calendarNamed(calendar);
        m_lastCalendar = std::make_pair(calendar, id);
        return id;
    }

    quint64 calendarNamed(const Calendar& calendar)
    {
        const QString zoneName = calendar.timeZone ? timeZoneName(*calendar.timeZone) : QString();
        // The line break keeps the two parts apart. Without a zone nothing follows it, so a
        // calendar with no zone and the same calendar in GMT get separate objects.
        const QString cacheKey = calendar.identifier + u'\n' + zoneName;
        if (const auto it = m_calendars.constFind(cacheKey); it != m_calendars.constEnd())
            return *it;
        const quint64 id = reserve();
        m_calendars.insert(cacheKey, id);
        Entries e;
        e.push_back({key(QStringLiteral("NS.identifier")), uid(stringObject(calendar.identifier))});
        if (calendar.timeZone)
            e.push_back({key(QStringLiteral("NS.timezone")), uid(timeZone(*calendar.timeZone))});
        e.push_back({key(QStringLiteral("NS.gstartdate")), uid(gregorianStart())});
        // Plain numbers stand in the dictionary as they are, while texts, dates and other objects
        // go through a uid.
        e.push_back({key(QStringLiteral("NS.firstwkdy")), writer.addInteger(1)});
        e.push_back({key(QStringLiteral("NS.mindays")), writer.addInteger(1)});
        e.push_back({key(QStringLiteral("$class")), classRef(QStringLiteral("NSCalendar"))});
        fill(id, writer.addDict(e));
        return id;
    }

    // Equal dates get an object each; only their calendar and zone are shared. A date with just a
    // year and a month has no NS.day entry, and the reader then leaves the day undefined.
    quint64 dateComponents(const DateComponents& d)
    {
        const quint64 id = reserve();
        // One buffer serves all dates to save allocations. That works because calendar() and
        // timeZone(), called while it is being filled, use lists of their own and never come back
        // here.
        Entries& e = m_dateEntries;
        e.clear();
        if (d.calendar)
            e.push_back({key(QStringLiteral("NS.calendar")), uid(calendar(*d.calendar))});
        if (d.timeZone)
            e.push_back({key(QStringLiteral("NS.timezone")), uid(timeZone(*d.timeZone))});
        // Undefined components are left out, as the other platform does.
        if (d.year != DateComponents::Undefined)
            e.push_back({key(QStringLiteral("NS.year")), writer.addInteger(d.year)});
        if (d.month != DateComponents::Undefined)
            e.push_back({key(QStringLiteral("NS.month")), writer.addInteger(d.month)});
        if (d.day != DateComponents::Undefined)
            e.push_back({key(QStringLiteral("NS.day")), writer.addInteger(d.day)});
        e.push_back({key(QStringLiteral("NS.leapMonth")), writer.addInteger(0)});
        // Added last, so that a class description written for the first time takes its slot after
        // those of the calendar and the zone.
        e.push_back({key(QStringLiteral("$class")), classRef(QStringLiteral("NSDateComponents"))});
        fill(id, writer.addDict(e));
        return id;
    }

    QByteArray finish(quint64 rootId)
    {
        // The table is written as it stands, so nothing below may reserve a slot: the keys,
        // numbers and texts added from here on are objects of the property list only.
        const Ref objects = writer.addArray(m_objects);
        const Ref topEntries[] = {key(QStringLiteral("root")), uid(rootId)};
        const std::pair<Ref, Ref> top[] = {{topEntries[0], topEntries[1]}};
        const std::pair<Ref, Ref> entries[] = {
            {key(QStringLiteral("$version")), writer.addInteger(100000)},
            {key(QStringLiteral("$archiver")), writer.addString(QStringLiteral("NSKeyedArchiver"))},
            {key(QStringLiteral("$top")), writer.addDict(top, 1)},
            {key(QStringLiteral("$objects")), objects},
        };
        return writer.finish(writer.addDict(entries, 4));
    }

private:
    // 0 means not written yet, which is unambiguous because slot 0 belongs to "$null". The date
    // lies 152750 days of 86400 seconds before 2001-01-01, hence -13197600000, and every calendar
    // refers to this one object.
    quint64 gregorianStart()
    {
        if (m_gregorianStart)
            return m_gregorianStart;
        m_gregorianStart = reserve();
        const std::pair<Ref, Ref> entries[] = {
            {key(QStringLiteral("NS.time")), writer.addReal(GregorianStartDate)},
            {key(QStringLiteral("$class")), classRef(QStringLiteral("NSDate"))},
        };
        fill(m_gregorianStart, writer.addDict(entries, 2));
        return m_gregorianStart;
    }

    // Indexed by archive id; the value is the Ref of what the slot holds.
    std::vector<Ref> m_objects;
    QHash<QString, quint64> m_classes;
    QHash<QString, quint64> m_timeZones;
    QHash<QString, quint64> m_calendars;
    quint64 m_gregorianStart = 0;
    Entries m_dateEntries;
    std::vector<std::pair<QString, Ref>> m_keys;
    std::pair<QString, quint64> m_lastClass;
    std::optional<std::pair<QTimeZone, quint64>> m_lastZone;
    std::optional<std::pair<Calendar, quint64>> m_lastCalendar;
};

// Collects the fields of the record being encoded, in the order the caller gives them. One encoder
// serves all records, so archivedRootList() empties the list before each and adds $class after.
class ObjectEncoder final : public KeyedEncoder
{
public:
    explicit ObjectEncoder(Graph& graph) : m_graph(graph) {}

    // An empty text that is not null still gets an object; only a null one is read back as no
    // value.
    void encodeObject(const QString& value, const QString& key) override
    {
        // A null text is nil, as an unset object is on the other platform.
        const quint64 id = value.isNull() ? 0 : m_graph.textObject(value);
        m_entries.push_back({m_graph.key(key), m_graph.uid(id)});
    }
    void encodeObject(const DateComponents& value, const QString& key) override
    {
        const Ref k = m_graph.key(key);
        m_entries.push_back({k, m_graph.uid(m_graph.dateComponents(value))});
    }
    void encodeBool(bool value, const QString& key) override
    {
        // Stored in the entry itself without a slot; the reader takes a boolean straight from the
        // dictionary.
        m_entries.push_back({m_graph.key(key), m_graph.writer.addBool(value)});
    }

    Entries& entries() { return m_entries; }

private:
    Graph& m_graph;
    Entries m_entries;
};

} // namespace

// count must not be negative, as it sizes the list of items. With 0 the archive still has its
// root, an NSArray with no entries.
QByteArray KeyedArchiver::archivedRootList(const QString& className, qsizetype count,
                                           const EncodeObject& encodeObject)
{
    Graph graph;
    // About seven objects and 170 bytes per record.
    graph.writer.reserve(8 * count + 64, 176 * count + 1024);
    const quint64 rootId = graph.reserve();
    std::vector<Ref> items;
    items.reserve(size_t(count));
    ObjectEncoder encoder(graph);
    for (qsizetype i = 0; i < count; ++i) {
        // The slot is taken before the fields are encoded, and the class is asked for after them.
        // With one text per record the root is 1, the first record 2, its text 3, the class 4 and
        // the next record 5.
        const quint64 id = graph.reserve();
        encoder.entries().clear();
        encodeObject(i, encoder);
        const Ref classRef = graph.classRef(className);
        encoder.entries().push_back({graph.key(QStringLiteral("$class")), classRef});
        // The dictionary can be written only now, since its entries are Refs that exist once the
        // fields have been added.
        graph.fill(id, graph.writer.addDict(encoder.entries()));
        items.push_back(graph.uid(id));
    }
    const std::pair<Ref, Ref> rootEntries[] = {
        {graph.key(QStringLiteral("NS.objects")), graph.writer.addArray(items)},
        {graph.key(QStringLiteral("$class")), graph.classRef(QStringLiteral("NSArray"))},
    };
    // The root's slot, taken first, is filled last, when the uid of each record is known.
    graph.fill(rootId, graph.writer.addDict(rootEntries, 2));
    return graph.finish(rootId);
}
