#include "announce/announceselection.h"

#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QMultiHash>

#include <algorithm>
#include <vector>

namespace {

// Ascending by days until the next occurrence, counted once per event; stable, so events of
// the same day keep the store's order, exactly as a stable sort by that comparator would.
QMEventList sortedByDaysUntil(const QMEventList& events)
{
    std::vector<std::pair<qint64, QMEventPtr>> keyed;
    keyed.reserve(size_t(events.size()));
    const ReferenceDay today(QMEvent::currentDateComponents());
    for (const QMEventPtr& e : events)
        keyed.emplace_back(e->daysUntilFrom(today), e);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QMEventList sorted;
    sorted.reserve(events.size());
    for (auto& [days, e] : keyed)
        sorted.append(std::move(e));
    return sorted;
}

// The events of a list by their hash, to find equal ones without comparing with each.
class EqualityIndex
{
public:
    explicit EqualityIndex(const QMEventList& list)
    {
        for (const QMEventPtr& e : list)
            add(*e);
    }
    bool contains(const QMEvent& event) const
    {
        const auto [begin, end] = m_byHash.equal_range(event.hash());
        return std::any_of(begin, end, [&](const QMEvent* e) { return e->isEqual(event); });
    }
    void add(const QMEvent& event) { m_byHash.insert(event.hash(), &event); }

private:
    QMultiHash<size_t, const QMEvent*> m_byHash;
};

} // namespace

namespace AnnounceSelection {

DateComponents missedCompareDay(const QDateTime& missedCompareDate)
{
    const QDate day = missedCompareDate.toTimeZone(Clock::localTimeZone()).date();
    return DateComponents(day.year(), day.month(), day.day(), Calendar::gregorian(gmtTimeZone()));
}

QMEventList birthdaysToAnnounce(const QMEvents& store, const DateComponents& announceDay,
                                const QDateTime& missedCompareDate)
{
    const SettingsStore& settings = SettingsStore::standard();
    std::optional<DateComponents> since;
    if (settings.boolForKey(Keys::AnnounceShowMissed) && missedCompareDate.isValid())
        since = missedCompareDay(missedCompareDate);
    // The missed, coming and locked queries, in one pass over the store.
    const QMEvents::AnnouncementParts parts =
        store.announcementParts(QMEvent::currentDateComponents(), since,
                                settings.integerForKey(Keys::AnnounceDays), announceDay);

    QMEventList list = sortedByDaysUntil(parts.missed);
    list += sortedByDaysUntil(parts.coming);
    EqualityIndex listed(list);
    for (const QMEventPtr& e : sortedByDaysUntil(parts.locked)) {
        if (!listed.contains(*e)) {
            list.append(e);
            listed.add(*e);
        }
    }
    return list;
}

} // namespace AnnounceSelection
