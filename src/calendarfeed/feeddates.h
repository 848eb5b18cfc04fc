#pragma once

// The calendar arithmetic of the feed, as pure functions on plain numbers: which days an event
// falls on, and how an iCalendar rule says the same.

#include <QtGlobal>

namespace FeedDates {

struct Day
{
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Day&) const = default;
};

// Whether the month and day can be a date at all (29 February can).
bool isDate(qint64 month, qint64 day);

// The day a yearly event of that month and day falls on in a year: 29 February on 28 February
// (februarian) or 1 March in common years.
Day occurrenceIn(int year, int month, int day, bool februarian);

// The first year from which the event falls on or after the reference day.
int firstYearFrom(const Day& reference, int month, int day, bool februarian);

// The day after.
Day nextDay(const Day& day);

// The first day of a rule for a date without year: a fixed leap year, so that every date
// (29 February too) has its day there and the text does not move with the reference day.
inline constexpr int NoYearStart = 2000;

} // namespace FeedDates
