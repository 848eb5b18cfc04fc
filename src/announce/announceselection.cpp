#include "announce/announceselection.h"

#include "model/eventprefetch.h"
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
    for (qsizetype i = 0; i < events.size(); ++i) {
        EventPrefetch::prefetchAhead(events, i);
        keyed.emplace_back(events[i]->daysUntilFrom(today), events[i]);
    }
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
        m_byHash.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            m_byHash.insert(list[i]->hash(), i);
    }
    // The positions of the events equal to the event.
    template <typename Visit> void forEachEqual(const QMEvent& event, Visit visit) const
    {
        const auto [begin, end] = m_byHash.equal_range(event.hash());
        for (auto it = begin; it != end; ++it)
            visit(*it);
    }

private:
    QMultiHash<size_t, qsizetype> m_byHash;
};

// The locked events not listed yet, each once, in their order. The locked ones are few and
// the list may be long: they are indexed, and the list is walked once against them.
QMEventList lockedNotListed(const QMEventList& list, const QMEventList& locked)
{
    if (locked.isEmpty())
        return {};
    const EqualityIndex index(locked);
    std::vector<bool> listed(size_t(locked.size()), false);
    auto markEqual = [&](const QMEvent& event) {
        index.forEachEqual(event, [&](qsizetype i) {
            if (locked[i]->isEqual(event))
                listed[size_t(i)] = true;
        });
    };
    for (const QMEventPtr& e : list)
        markEqual(*e);
    QMEventList added;
    for (qsizetype i = 0; i < locked.size(); ++i) {
        if (listed[size_t(i)])
            continue;
        added.append(locked[i]);
        markEqual(*locked[i]);
    }
    return added;
}

// The dates of people who have died, which only the list window shows unless the user asks.
QMEventList withoutDeceased(const QMEventList& events)
{
    QMEventList living;
    living.reserve(events.size());
    for (const QMEventPtr& e : events)
        if (!e->deceased())
            living.append(e);
    return living;
}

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
    const SettingsStore& settings = store.settings();
    std::optional<DateComponents> since;
    if (settings.boolForKey(Keys::AnnounceShowMissed) && missedCompareDate.isValid())
        since = missedCompareDay(missedCompareDate);
    // The missed, coming and locked queries, in one pass over the store.
    QMEvents::AnnouncementParts parts =
        store.announcementParts(QMEvent::currentDateComponents(), since,
                                settings.integerForKey(Keys::AnnounceDays), announceDay);
    if (!settings.boolForKey(Keys::AnnounceDeceased))
        for (QMEventList* part : {&parts.missed, &parts.coming, &parts.locked})
            *part = withoutDeceased(*part);

    QMEventList list = sortedByDaysUntil(parts.missed);
    list += sortedByDaysUntil(parts.coming);
    list += lockedNotListed(list, sortedByDaysUntil(parts.locked));
    return list;
}

} // namespace AnnounceSelection
