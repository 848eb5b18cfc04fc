#pragma once

// Proleptic Gregorian day arithmetic on plain integers. Every function is total: components out
// of range (month 0 or 13, day 0 or 99, 31 February) are normalised the way the calendar rolls
// them over (31 February 2023 is 3 March 2023), huge values are clamped first, nothing overflows.

#include <QtGlobal>

namespace Gregorian {

// Components beyond this magnitude are clamped before any arithmetic, which keeps every
// intermediate value far inside the signed 64-bit range.
inline constexpr qint64 ComponentLimit = qint64(1) << 40;

constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

constexpr qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

constexpr qint64 clampComponent(qint64 v)
{
    return v < -ComponentLimit ? -ComponentLimit : (v > ComponentLimit ? ComponentLimit : v);
}

constexpr bool isLeapYear(qint64 year)
{
    return floorMod(year, 4) == 0 && (floorMod(year, 100) != 0 || floorMod(year, 400) == 0);
}

// Days of a valid month (1...12) of a year.
constexpr int daysInMonth(qint64 year, int month)
{
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year))
        return 29;
    return lengths[(month - 1) % 12];
}

namespace detail {
// Days from civil for a month in 1...12 and components within the limit; eras of 400 years
// counted from 1 March of year 0.
constexpr qint64 dayNumberOfValidMonth(qint64 year, qint64 month, qint64 day)
{
    const qint64 y = month <= 2 ? year - 1 : year;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 mp = month > 2 ? month - 3 : month + 9;
    const qint64 doy = (153 * mp + 2) / 5;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + (day - 1);
}
} // namespace detail

// Day number of a date, day 0 being 1970-01-01; months and days out of range roll over.
constexpr qint64 dayNumber(qint64 year, qint64 month, qint64 day)
{
    if (month >= 1 && month <= 12 && year > -ComponentLimit && year < ComponentLimit &&
        day > -ComponentLimit && day < ComponentLimit)
        return detail::dayNumberOfValidMonth(year, month, day);
    year = clampComponent(year);
    month = clampComponent(month);
    day = clampComponent(day);
    year += floorDiv(month - 1, 12);
    month = floorMod(month - 1, 12) + 1;
    return detail::dayNumberOfValidMonth(year, month, day);
}

struct Date
{
    qint64 year;
    int month;
    int day;
};

// The valid date of a day number (inverse of dayNumber for valid dates).
constexpr Date dateOfDayNumber(qint64 n)
{
    n += 719468;
    const qint64 era = floorDiv(n, 146097);
    const qint64 doe = n - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// 0 Sunday ... 6 Saturday.
constexpr int weekday(qint64 dayNum) { return int(floorMod(dayNum + 4, 7)); }

// Year arithmetic that wraps instead of overflowing, for the undefined-year marker.
constexpr qint64 wrappingAdd(qint64 a, qint64 b)
{
    return qint64(quint64(a) + quint64(b));
}

constexpr qint64 wrappingSub(qint64 a, qint64 b)
{
    return qint64(quint64(a) - quint64(b));
}

} // namespace Gregorian
