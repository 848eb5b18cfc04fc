#pragma once

// Whether a refresh of the announcement draws the user's attention: always when forced;
// otherwise only on the first refresh of a new day with something to show, and then only when
// the day brings an event the previous list did not hold, or the list begins with a missed
// event or with one of the announced day itself.

#include "model/qmevent.h"

bool shouldDrawAttention(bool force, const QMEventList& oldList, const QMEventList& newList,
                         bool firstCheckToday, const DateComponents& announceDay);
