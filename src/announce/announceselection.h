#pragma once

// What the announcement lists on a day, in three parts and in this order: the events missed
// since the previous check (longest-missed first), those coming within "AnnounceDays" of the
// announced day, and every locked event not listed yet. The store's queries mark each event
// they return (missed or not); the last query that returns an event decides its mark. The
// dates of people who have died are left out unless "AnnounceDeceased" is set.

#include "model/qmevent.h"

#include <QDateTime>

class QMEvents;

namespace AnnounceSelection {

// The calendar day of a moment in the local zone, as GMT day components (the form in which
// the store compares days).
DateComponents missedCompareDay(const QDateTime& missedCompareDate);

// Reads "AnnounceShowMissed", "AnnounceDays" and "AnnounceDeceased" from the standard settings store.
QMEventList birthdaysToAnnounce(const QMEvents& store, const DateComponents& announceDay,
                                const QDateTime& missedCompareDate);

} // namespace AnnounceSelection
