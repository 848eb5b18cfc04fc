#include "listwindow/sortkeys.h"

#include "listwindow/arrayhelpers.h"
#include "model/referenceday.h"

#include <algorithm>
#include <vector>

namespace {

// Days until the next occurrence, taken once per event for one reference day: the comparator
// asks the clock on every call, which costs time and, across midnight, could change its answer
// in the middle of a sort.
QMEventList sortedByDaysUntil(const QMEventList& events)
{
    const ReferenceDay today(QMEvent::currentDateComponents());
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.emplace_back(events[i]->daysUntilFrom(today), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QMEventList sorted;
    sorted.reserve(events.size());
    for (const auto& key : keys)
        sorted.append(events[key.second]);
    return sorted;
}

} // namespace

QMEventList sortedEvents(const QMEventList& events, qint64 sortKey, qint64 sortOrder)
{
    QMEventList sorted = events;
    if (sortKey == ListColumn::When) {
        sorted = sortedByDaysUntil(events);
    } else if (ListColumn::isSortKey(sortKey)) {
        const auto comparator = ListColumn::columns[size_t(sortKey)].comparator;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [comparator](const QMEventPtr& a, const QMEventPtr& b) {
                             return ((*a).*comparator)(*b) < 0;
                         });
    }
    if (sortOrder == 1)
        sorted = reversedArray(sorted);
    return sorted;
}
