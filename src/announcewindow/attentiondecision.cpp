#include "announcewindow/attentiondecision.h"

// The list helpers are header-only; the list window's library need not be linked for them.
#include "model/arrayhelpers.h"

#include <algorithm>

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
