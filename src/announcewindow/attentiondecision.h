#pragma once

// Whether a refresh of the announcement draws the user's attention: always when forced;
// otherwise only on the first refresh of a new day with something to show, and then only when
// the day brings an event the previous list did not hold, or the list begins with a missed
// event or with one of the announced day itself.

#include "model/qmevent.h"

bool shouldDrawAttention(bool force, const QMEventList& oldList, const QMEventList& newList,
                         bool firstCheckToday, const DateComponents& announceDay);

// Who a notification names: the rows of the list that matter this day, in order. Every row but
// the locked ones, which stay announced however far off they are; a locked one falling on the
// announced day is named too.
QMEventList eventsToNotify(const QMEventList& list, const DateComponents& announceDay);
// Whether any of them is missed or falls on the announced day: the notification is then of
// normal urgency, else of low.
bool isPressing(const QMEventList& named, const DateComponents& announceDay);
