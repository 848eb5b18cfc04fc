#pragma once

// The columns of the all-birthdays list: identifier, sort key code (the column's index) and the
// event comparator that orders by it, in one table.

#include "model/qmevent.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace ListColumn {

enum Column
{
    Name = 0,
    Date,
    When,
    Age,
    Active,
    Locked,
    StoreLocation,
    Count
};

struct Info
{
    const char* identifier;
    int (QMEvent::*comparator)(const QMEvent&) const;
};

inline constexpr std::array<Info, Count> columns{{
    {"name", &QMEvent::sortByName},
    {"dateComponents", &QMEvent::sortByDate},
    {"when", &QMEvent::sortByDaysUntil},
    {"age", &QMEvent::sortByAge},
    {"active", &QMEvent::sortByActive},
    {"locked", &QMEvent::sortByLocked},
    {"storeLocation", &QMEvent::sortByStoreLocation},
}};

inline bool isSortKey(qint64 key)
{
    return key >= 0 && key < Count;
}

} // namespace ListColumn

class NameRanking;
class ReferenceDay;

// What the comparator of a column other than the name compares, taken once from one event:
// comparing two keys gives the comparator's answer for the two events.
std::optional<std::pair<qint64, qint64>> numberSortKey(const QMEvent& event, int column,
                                                       const ReferenceDay& today);

// The displayed order: the store's events sorted by the key's comparator (the store's own order
// for any other key), reversed for a sort order of 1. Stable, so equal events keep the store's
// order. Names are placed by the ranking, which keeps their keys for the next sort.
QMEventList sortedEvents(const QMEventList& events, qint64 sortKey, qint64 sortOrder,
                         NameRanking& ranking);
