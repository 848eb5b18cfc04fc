/*
 * A yearly date is first mapped to the day it really falls on in a given year, and the first year
 * is then chosen by comparing that mapped day with the reference day.
 */
#include "calendarfeed/feeddates.h"

#include "platform/gregorian.h"

#include <tuple>

namespace FeedDates {

bool isDate(qint64 month, qint64 day)
{
    // The leap year 2000 gives February 29 days, so 29 February passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= Gregorian::daysInMonth(2000, int(month));
}

Day occurrenceIn(int year, int month, int day, bool februarian)
{
    if (month == 2 && day == 29 && !Gregorian::isLeapYear(year))
        return februarian ? Day{year, 2, 28} : Day{year, 3, 1};
    return {year, month, day};
}

int firstYearFrom(const Day& reference, int month, int day, bool februarian)
{
    const Day o = occurrenceIn(reference.year, month, day, februarian);
    // A day equal to the reference has not passed. With 29 February moved to 1 March, the
    // reference 1 March 2023 still gives 2023.
    const bool passed =
        std::tie(o.month, o.day) < std::tie(reference.month, reference.day);
    return passed ? reference.year + 1 : reference.year;
}

Day nextDay(const Day& d)
{
    if (d.day < Gregorian::daysInMonth(d.year, d.month))
        return {d.year, d.month, d.day + 1};
    if (d.month < 12)
        return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

} // namespace FeedDates
