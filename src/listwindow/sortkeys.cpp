#include "listwindow/sortkeys.h"

#include "listwindow/arrayhelpers.h"
#include "model/referenceday.h"
#include "platform/gregorian.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

// A sort by a comparator asks each event for its values twice per comparison, some of them
// costly (a collation, the clock, day numbers). Here each event is asked once for exactly the
// values its comparator compares, and the sort runs on those; tst_sortkeys holds every key to
// its comparator.

namespace {

using NumberKey = std::pair<qint64, qint64>;

QMEventList inOrder(const QMEventList& events, const std::vector<qsizetype>& order)
{
    QMEventList sorted;
    sorted.reserve(events.size());
    for (const qsizetype i : order)
        sorted.append(events[i]);
    return sorted;
}

template <typename Key, typename Less>
QMEventList sortedByKeys(const QMEventList& events, std::vector<std::pair<Key, qsizetype>>& keys,
                         Less less)
{
    std::stable_sort(keys.begin(), keys.end(),
                     [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const auto& key : keys)
        order.push_back(key.second);
    return inOrder(events, order);
}

// The collation keys of the names of the last sort: a key depends only on the name and the
// locale, and making it is most of the cost of sorting by name. Only the main thread sorts.
struct NameKeys
{
    QString locale;
    QHash<const QMEvent*, std::pair<QString, QCollatorSortKey>> keys;
};

NameKeys& nameKeys()
{
    static NameKeys cache;
    return cache;
}

QMEventList sortedByName(const QMEventList& events)
{
    // The comparator's collation: the current locale, case-insensitive. Its sort keys compare
    // as the collation itself does.
    const QLocale locale;
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    NameKeys& cache = nameKeys();
    if (cache.locale != locale.name()) {
        cache.keys.clear();
        cache.locale = locale.name();
    }
    // Keys of events that are gone are dropped once they could make up half of the cache.
    if (cache.keys.size() > 2 * events.size() + 1000)
        cache.keys.clear();
    std::vector<QCollatorSortKey> collationKeys;
    collationKeys.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i) {
        const QMEvent* event = events[i].get();
        const QString name = event->sortName();
        auto found = cache.keys.find(event);
        if (found == cache.keys.end() || found->first != name)
            found = cache.keys.insert(event, {name, collator.sortKey(name)});
        collationKeys.push_back(found->second);
    }
    std::vector<std::pair<const QCollatorSortKey*, qsizetype>> keys;
    keys.reserve(collationKeys.size());
    for (size_t i = 0; i < collationKeys.size(); ++i)
        keys.emplace_back(&collationKeys[i], qsizetype(i));
    // Plain pointers move through the merges without touching reference counts.
    return sortedByKeys(events, keys, [](const QCollatorSortKey* a, const QCollatorSortKey* b) {
        return a->compare(*b) < 0;
    });
}

} // namespace

std::optional<std::pair<qint64, qint64>> numberSortKey(const QMEvent& event, int column,
                                                       const ReferenceDay& today)
{
    const auto ymd = [&event] {
        const std::optional<DateComponents> d = event.dateComponents();
        return d ? std::tuple(d->year, d->month, d->day)
                 : std::tuple(DateComponents::Undefined, DateComponents::Undefined,
                              DateComponents::Undefined);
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

QMEventList sortedEvents(const QMEventList& events, qint64 sortKey, qint64 sortOrder)
{
    QMEventList sorted = events;
    if (sortKey == ListColumn::Name) {
        sorted = sortedByName(events);
    } else if (ListColumn::isSortKey(sortKey)) {
        // One reference day for the whole sort: across midnight the comparator could otherwise
        // change its answers halfway through.
        const ReferenceDay today(QMEvent::currentDateComponents());
        std::vector<std::pair<NumberKey, qsizetype>> keys;
        keys.reserve(size_t(events.size()));
        for (qsizetype i = 0; i < events.size(); ++i)
            keys.emplace_back(*numberSortKey(*events[i], int(sortKey), today), i);
        sorted = sortedByKeys(events, keys, std::less<NumberKey>());
    }
    if (sortOrder == 1)
        sorted = reversedArray(sorted);
    return sorted;
}
