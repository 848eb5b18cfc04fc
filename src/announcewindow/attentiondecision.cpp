#include "announcewindow/attentiondecision.h"

#include <algorithm>

bool newItemComparedToArray(const QMEventList& list, const QMEventList& other)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const QMEventPtr& event) {
        return std::none_of(other.cbegin(), other.cend(), [&](const QMEventPtr& candidate) {
            return candidate == event || (candidate && event && event->isEqual(*candidate));
        });
    });
}

bool shouldDrawAttention(bool force, const QMEventList& oldList, const QMEventList& newList,
                         bool firstCheckToday, const DateComponents& announceDay)
{
    if (force)
        return true;
    if (newList.isEmpty() || !firstCheckToday)
        return false;
    if (newItemComparedToArray(newList, oldList))
        return true;
    const QMEvent& first = *newList.front();
    return first.missed() || first.daysUntilFrom(announceDay) == 0;
}
