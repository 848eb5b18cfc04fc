#include "announce/announceselection.h"

#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <algorithm>
#include <vector>

namespace {

// Ascending by days until the next occurrence, counted once per event; stable, so events of
// the same day keep the store's order, exactly as a stable sort by that comparator would.
QMEventList sortedByDaysUntil(const QMEventList& events)
{
    std::vector<std::pair<qint64, QMEventPtr>> keyed;
    keyed.reserve(size_t(events.size()));
    const DateComponents today = QMEvent::currentDateComponents();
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

bool containsEqual(const QMEventList& list, const QMEvent& event)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QMEventPtr& e) { return e->isEqual(event); });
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
    const SettingsStore& settings = SettingsStore::standard();
    QMEventList list;
    if (settings.boolForKey(Keys::AnnounceShowMissed) && missedCompareDate.isValid())
        list += sortedByDaysUntil(store.eventsBetweenTodayAnd(missedCompareDay(missedCompareDate)));

    const qint64 days = settings.integerForKey(Keys::AnnounceDays);
    list += sortedByDaysUntil(store.eventsWithinDays(days, announceDay));

    for (const QMEventPtr& e : sortedByDaysUntil(store.lockedEvents()))
        if (!containsEqual(list, *e))
            list.append(e);
    return list;
}

} // namespace AnnounceSelection
