/*
 * Turns entries of a keyed archive's object table into class chains, texts, time zones, calendars
 * and dates, over either access to a property list. An entry first goes through deref(), which
 * tells absent, nil, value and invalid apart; an object is then checked against its class chain
 * before its fields are read. A date draws on a calendar and a zone, and a calendar on a zone;
 * those reached by reference are kept by object id, so that shared ones are decoded once. The
 * first failure recorded stays, so a caller may add a vaguer one on the way out.
 */
#include "formats/archive/keyedarchivegraph.h"

#include "formats/archive/binaryplistreader.h"

#include <iterator>

namespace KeyedArchiveGraph {

// A class that cannot be read gives nullptr and records no failure, even for an id out of range;
// isOfClass() then answers false, and its callers here report the mismatch.
template <class A> const QStringList* Graph<A>::classChain(Node object)
{
    quint64 id = 0;
    if (!isType(object, PlistNodeType::Dict) || !uidOf(a.dictItem(object, "$class"), &id))
        return nullptr;
    // Records and their dates alternate: two remembered classes serve nearly every look-up.
    for (const auto& [knownId, chain] : m_recent)
        if (chain && knownId == id)
            return chain;
    if (const auto it = m_chains.constFind(id); it != m_chains.constEnd())
        return remember(id, *it);
    if (id >= objects.size() || !isType(objects[id], PlistNodeType::Dict))
        return nullptr;
    QStringList chain;
    const Node classes = a.dictItem(objects[id], "$classes");
    if (isType(classes, PlistNodeType::Array)) {
        std::vector<Node> items;
        a.arrayItems(classes, &items);
        for (const Node c : items)
            if (isType(c, PlistNodeType::String))
                chain.append(a.string(c));
    }
    // classNameOf() returns the first entry, so a $classname missing from $classes goes in front:
    // A with [B, C] gives A, B, C. A name already listed leaves the order as it is.
    const Node name = a.dictItem(objects[id], "$classname");
    if (isType(name, PlistNodeType::String) && !chain.contains(a.string(name)))
        chain.prepend(a.string(name));
    // classNameOf() takes the first name without a check, so an empty chain must not be stored.
    if (chain.isEmpty())
        return nullptr;
    m_chainStore.push_back(chain);
    m_chains.insert(id, &m_chainStore.back());
    return remember(id, &m_chainStore.back());
}

// Each copy is charged to the budget by its length in UTF-16 units, except a text found in
// m_longTexts, which shares one QString. A text of 300 units used by 1000 records costs 300, one
// of 100 units costs 100000.
template <class A> QString Graph<A>::plainText(Node node)
{
    if (const auto it = m_longTexts.constFind(node); it != m_longTexts.constEnd())
        return *it;
    QString s = a.string(node);
    spend(quint64(s.size()));
    if (s.size() >= 256)
        m_longTexts.insert(node, s);
    return s;
}

template <class A> Kind Graph<A>::text(Node entry, const QString& key, QString* out)
{
    Node target = A::Null;
    quint64 id = 0;
    const Kind kind = deref(entry, &target, &id);
    if (kind != Kind::Value)
        return kind;
    if (isType(target, PlistNodeType::String)) {
        *out = plainText(target);
        return Kind::Value;
    }
    if (isType(target, PlistNodeType::Dict) &&
        (isOfClass(target, QStringLiteral("NSString")) ||
         isOfClass(target, QStringLiteral("NSMutableString")))) {
        // The text must sit in the object itself as a plain string; a reference here is not
        // followed and ends in the failure below.
        const Node s = a.dictItem(target, "NS.string");
        if (isType(s, PlistNodeType::String)) {
            *out = plainText(s);
            return Kind::Value;
        }
    }
    fail(QStringLiteral("value for key '%1' is not text").arg(key));
    return Kind::Invalid;
}

// Nothing on failure; an empty optional inside for nil or an absent entry.
template <class A>
std::optional<std::optional<QTimeZone>> Graph<A>::timeZone(Node entry, const QString& key)
{
    Node target = A::Null;
    quint64 id = 0;
    switch (deref(entry, &target, &id)) {
    case Kind::Absent:
    case Kind::Nil:
        return std::optional<QTimeZone>();
    case Kind::Invalid:
        return std::nullopt;
    case Kind::Value:
        break;
    }
    // Id 0 means the entry was stored inline, since a reference to object 0 has already come back
    // as Nil. Such a zone has no id to cache by, so it is neither looked up nor kept.
    if (const auto it = m_timeZones.constFind(id); id && it != m_timeZones.constEnd())
        return *it;
    if (!isOfClass(target, QStringLiteral("NSTimeZone"))) {
        fail(QStringLiteral("value for key '%1' is not a time zone").arg(key));
        return std::nullopt;
    }
    QString name;
    if (text(a.dictItem(target, "NS.name"), QStringLiteral("NS.name"), &name) != Kind::Value) {
        // If text() has already recorded a reason, fail() keeps that one; this message shows when
        // the name is absent or nil.
        fail(QStringLiteral("time zone without a name"));
        return std::nullopt;
    }
    // A name that QTimeZone does not know is no failure: zone stays empty, is cached like that,
    // and the date or calendar is read as having no zone.
    std::optional<QTimeZone> zone;
    if (name == QLatin1String("GMT") || name == QLatin1String("UTC")) {
        zone = gmtTimeZone();
    } else {
        QTimeZone z(name.toUtf8());
        if (z.isValid())
            zone = z;
    }
    if (id)
        m_timeZones.insert(id, zone);
    return zone;
}

// Same two levels as timeZone(): nothing outside for a failure, an empty optional inside for no
// calendar.
template <class A> std::optional<std::optional<Calendar>> Graph<A>::calendar(Node entry)
{
    Node target = A::Null;
    quint64 id = 0;
    switch (deref(entry, &target, &id)) {
    case Kind::Absent:
    case Kind::Nil:
        return std::optional<Calendar>();
    case Kind::Invalid:
        return std::nullopt;
    case Kind::Value:
        break;
    }
    if (const auto it = m_calendars.constFind(id); id && it != m_calendars.constEnd())
        return std::optional<Calendar>(*it);
    if (!isOfClass(target, QStringLiteral("NSCalendar"))) {
        fail(QStringLiteral("value for key 'NS.calendar' is not a calendar"));
        return std::nullopt;
    }
    Calendar calendar;
    if (text(a.dictItem(target, "NS.identifier"), QStringLiteral("NS.identifier"),
             &calendar.identifier) != Kind::Value) {
        fail(QStringLiteral("calendar without an identifier"));
        return std::nullopt;
    }
    const auto zone = timeZone(a.dictItem(target, "NS.timezone"), QStringLiteral("NS.timezone"));
    if (!zone)
        return std::nullopt;
    calendar.timeZone = *zone;
    if (id)
        m_calendars.insert(id, calendar);
    return std::optional<Calendar>(calendar);
}

template <class A> std::optional<DateComponents> Graph<A>::dateComponents(Node object, quint64 id)
{
    if (!enter(id))
        return std::nullopt;
    // Clears the mark on every way out, early returns included; otherwise a later reference to the
    // same date would be taken for a cycle. It is set up only after enter() has succeeded, so a
    // refused entry does not clear the mark of a decoding still under way.
    struct Leave
    {
        Graph& g;
        quint64 id;
        ~Leave() { g.leave(id); }
    } leaveLater{*this, id};

    DateComponents d;
    // Looked up together: a date's entries are read in one pass.
    static constexpr const char* keys[] = {"NS.calendar", "NS.timezone", "NS.year", "NS.month",
                                           "NS.day"};
    Node entries[std::size(keys)];
    a.dictItems(object, keys, std::size(keys), entries);
    const Node calendarEntry = entries[0];
    const Node zoneEntry = entries[1];
    quint64 calendarId = 0, zoneId = 0;
    // Only a pair of references can be compared with the last one; an inline or absent entry has
    // no id, so that pair goes through calendar() and timeZone().
    const bool shareable = uidOf(calendarEntry, &calendarId) && uidOf(zoneEntry, &zoneId);
    if (shareable && m_lastShared && m_lastShared->calendar == calendarId &&
        m_lastShared->zone == zoneId) {
        d = m_lastShared->date;
    } else {
        const auto cal = calendar(calendarEntry);
        if (!cal)
            return std::nullopt;
        d.calendar = *cal;
        const auto zone = timeZone(zoneEntry, QStringLiteral("NS.timezone"));
        if (!zone)
            return std::nullopt;
        d.timeZone = *zone;
        // Kept before year, month and day are read, so that the copy holds just the calendar and
        // the zone and no component leaks into the next date.
        if (shareable)
            m_lastShared = Shared{calendarId, zoneId, d};
    }
    qint64* const components[] = {&d.year, &d.month, &d.day};
    // Entries 0 and 1 are the calendar and the zone, so component i is at 2 + i: the month, i = 1,
    // is entries[3]. The order of components must match that of keys.
    for (size_t i = 0; i < std::size(components); ++i) {
        const Node v = entries[2 + i];
        if (v == A::Null)
            continue; // absent: undefined
        if (!isType(v, PlistNodeType::Integer)) {
            fail(QStringLiteral("value for key '%1' is not an integer")
                     .arg(QLatin1String(keys[2 + i])));
            return std::nullopt;
        }
        *components[i] = qint64(a.integer(v)); // one integer type on disk: two's complement
    }
    return d;
}

// The member templates are defined in this source file, so other sources can link only against the
// instantiations made here; a further access type needs its own line.
template class Graph<LibplistAccess>;
template class Graph<BinaryPlistReader>;

} // namespace KeyedArchiveGraph
