/*
 * Compares the lists before and after a refresh to decide on drawing attention, then picks the
 * events a notification names and rates their urgency. The functions keep no state; the last is
 * meant to be given the result of eventsToNotify().
 */
#include "announcewindow/attentiondecision.h"

// The list helpers are header-only; the list window's library need not be linked for them.
#include "model/arrayhelpers.h"

#include <algorithm>

bool shouldDrawAttention(bool force, const QMEventList& oldList, const QMEventList& newList,
                         bool firstCheckToday, const DateComponents& announceDay)
{
    if (force)
        return true;
    // Leaving on an empty list here is what makes front() below valid.
    if (newList.isEmpty() || !firstCheckToday)
        return false;
    if (newItemComparedToArray(newList, oldList))
        return true;
    const QMEvent& first = *newList.front();
    return first.missed() || first.daysUntilFrom(announceDay) == 0;
}

QMEventList eventsToNotify(const QMEventList& list, const DateComponents& announceDay)
{
    QMEventList named;
    for (const QMEventPtr& event : list)
        if (!event->locked() || event->daysUntilFrom(announceDay) == 0)
            named.append(event);
    return named;
}

bool isPressing(const QMEventList& named, const DateComponents& announceDay)
{
    // With no named events any_of yields false, so an empty list is not pressing.
    return std::any_of(named.cbegin(), named.cend(), [&](const QMEventPtr& event) {
        return event->missed() || event->daysUntilFrom(announceDay) == 0;
    });
}
