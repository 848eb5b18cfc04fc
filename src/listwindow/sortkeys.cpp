#include "listwindow/sortkeys.h"

#include "model/arrayhelpers.h"
#include "listwindow/nameranking.h"
#include "listwindow/onthreads.h"
#include "model/referenceday.h"
#include "platform/gregorian.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

// A sort by a comparator asks each event for its values twice per comparison, some of them
// costly (a collation, the clock, day numbers). Here each event is asked once for exactly the
// values its comparator compares, and the sort runs on those; tst_sortkeys holds every key to
// its comparator.

namespace {

using NumberKey = std::pair<qint64, qint64>;

// The events in the order of the sorted (key, position) pairs; backwards for a descending
// sort, which shows the ascending order reversed. Each copy waits for its event's count of
// owners, anywhere on the heap: a long list is filled in parts on a few threads.
template <typename Pair>
QMEventList inOrder(const QMEventList& events, const std::vector<Pair>& sorted, bool reversed)
{
    const size_t count = sorted.size();
    QMEventList list(qsizetype(count), nullptr);
    QMEventPtr* out = list.data();
    const size_t parts = threadsFor(count);
    onThreads(parts, [&](size_t part) {
        for (size_t k = count * part / parts; k < count * (part + 1) / parts; ++k)
            out[k] = events[qsizetype(sorted[reversed ? count - 1 - k : k].second)];
    });
    return list;
}

// Places are small numbers, at most one per event: counted out, each event goes straight to
// its slot, and the events of one place keep the store's order, as a stable sort gives.
QMEventList sortedByName(const QMEventList& events, bool descending, NameRanking& ranking)
{
    const std::vector<quint32> places = ranking.places(events);
    const quint32 highest = places.empty() ? 0 : *std::max_element(places.begin(), places.end());
    std::vector<quint32> starts(size_t(highest) + 2, 0);
    for (const quint32 place : places)
        ++starts[size_t(place) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<std::pair<quint32, quint32>> keys(places.size());
    for (size_t i = 0; i < places.size(); ++i)
        keys[starts[places[i]]++] = {places[i], quint32(i)};
    return inOrder(events, keys, descending);
}

} // namespace

std::optional<std::pair<qint64, qint64>> numberSortKey(const QMEvent& event, int column,
                                                       const ReferenceDay& today)
{
    const auto ymd = [&event] {
        const QMEvent::Ymd d = event.dateYmd();
        return std::tuple(d.year, d.month, d.day);
    };
    switch (column) {
    case ListColumn::Date: {
        const auto [year, month, day] = ymd();
        Q_UNUSED(year);
        return NumberKey(month, day);
    }
    case ListColumn::When:
        return NumberKey(event.daysUntilFrom(today), 0);
    case ListColumn::Age: {
        // A missing year sorts first; within it month and day decide, in a leap year.
        const auto [year, month, day] = ymd();
        return year != DateComponents::Undefined
                   ? NumberKey(1, Gregorian::dayNumber(year, month, day))
                   : NumberKey(0, Gregorian::dayNumber(0, month, day));
    }
    case ListColumn::Active:
        return NumberKey(event.active(), 0);
    case ListColumn::Locked:
        return NumberKey(event.locked(), 0);
    case ListColumn::StoreLocation:
        return NumberKey(event.storeLocation(), 0);
    default:
        return std::nullopt;
    }
}

QMEventList sortedEvents(const QMEventList& events, qint64 sortKey, qint64 sortOrder,
                         NameRanking& ranking)
{
    const bool descending = sortOrder == 1;
    if (sortKey == ListColumn::Name)
        return sortedByName(events, descending, ranking);
    if (!ListColumn::isSortKey(sortKey))
        return descending ? reversedArray(events) : events;
    // One reference day for the whole sort: across midnight the comparator could otherwise
    // change its answers halfway through.
    const ReferenceDay today(QMEvent::currentDateComponents());
    std::vector<std::pair<NumberKey, qsizetype>> keys;
    keys.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.emplace_back(*numberSortKey(*events[i], int(sortKey), today), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return inOrder(events, keys, descending);
}
