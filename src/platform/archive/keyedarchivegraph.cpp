/*
 * Decodes time zones, calendars and date components from the object table of a keyed archive. Each
 * method resolves its entry or takes a resolved object, checks what it finds and returns a nested
 * optional where "nothing there" must differ from "the read failed". The dateComponents method
 * calls calendar and timeZone, and calendar calls timeZone for its own zone. Zones and calendars
 * reached by reference are remembered by object number, so shared ones are decoded once.
 */
#include "platform/archive/keyedarchivegraph.h"

namespace KeyedArchiveGraph {

// Nothing on failure; an empty optional inside for nil or an absent entry.
std::optional<std::optional<QTimeZone>> Graph::timeZone(plist_t entry, const QString& key)
{
    plist_t target = nullptr;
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
    // An id of 0 means the value was stored inline, since deref reports a reference to object 0 as
    // nil. Inline values have no number to be remembered by, so they bypass the cache.
    if (const auto it = m_timeZones.constFind(id); id && it != m_timeZones.constEnd())
        return *it;
    if (!isOfClass(target, QStringLiteral("NSTimeZone"))) {
        fail(QStringLiteral("value for key '%1' is not a time zone").arg(key));
        return std::nullopt;
    }
    QString name;
    if (text(plist_dict_get_item(target, "NS.name"), QStringLiteral("NS.name"), &name) !=
        Kind::Value) {
        // Only the first failure is kept, so this text shows when the name is absent or nil; for a
        // name of the wrong kind, the message set by text stays.
        fail(QStringLiteral("time zone without a name"));
        return std::nullopt;
    }
    std::optional<QTimeZone> zone;
    if (name == QLatin1String("GMT") || name == QLatin1String("UTC")) {
        zone = gmtTimeZone();
    } else {
        // A name Qt does not know is no failure: the zone stays empty, is remembered as such, and
        // the caller sees the same as for an absent zone.
        QTimeZone z(name.toUtf8());
        if (z.isValid())
            zone = z;
    }
    if (id)
        m_timeZones.insert(id, zone);
    return zone;
}

std::optional<std::optional<Calendar>> Graph::calendar(plist_t entry)
{
    plist_t target = nullptr;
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
    if (text(plist_dict_get_item(target, "NS.identifier"), QStringLiteral("NS.identifier"),
             &calendar.identifier) != Kind::Value) {
        fail(QStringLiteral("calendar without an identifier"));
        return std::nullopt;
    }
    const auto zone =
        timeZone(plist_dict_get_item(target, "NS.timezone"), QStringLiteral("NS.timezone"));
    // Returning before the insert below keeps a calendar whose zone failed out of the cache.
    if (!zone)
        return std::nullopt;
    calendar.timeZone = *zone;
    if (id)
        m_calendars.insert(id, calendar);
    return std::optional<Calendar>(calendar);
}

std::optional<DateComponents> Graph::dateComponents(plist_t object, quint64 id)
{
    if (!enter(id))
        return std::nullopt;
    // Created only after enter has succeeded, so a refused second entry does not clear the mark of
    // the decoding still under way. The destructor clears it on every return below.
    struct Leave
    {
        Graph& g;
        quint64 id;
        ~Leave() { g.leave(id); }
    } leaveLater{*this, id};

    DateComponents d;
    const auto cal = calendar(plist_dict_get_item(object, "NS.calendar"));
    if (!cal)
        return std::nullopt;
    d.calendar = *cal;
    const auto zone =
        timeZone(plist_dict_get_item(object, "NS.timezone"), QStringLiteral("NS.timezone"));
    if (!zone)
        return std::nullopt;
    d.timeZone = *zone;
    struct Component
    {
        const char* key;
        qint64* value;
    };
    const Component components[] = {
        {"NS.year", &d.year}, {"NS.month", &d.month}, {"NS.day", &d.day}};
    for (const Component& c : components) {
        plist_t v = plist_dict_get_item(object, c.key);
        if (!v)
            continue; // absent: undefined
        if (!isType(v, PLIST_UINT)) {
            fail(QStringLiteral("value for key '%1' is not an integer").arg(QLatin1String(c.key)));
            return std::nullopt;
        }
        // An unsigned value with all 64 bits set therefore comes out as -1.
        uint64_t n = 0;
        plist_get_uint_val(v, &n);
        *c.value = qint64(n); // one integer type on disk: two's complement
    }
    return d;
}

} // namespace KeyedArchiveGraph
