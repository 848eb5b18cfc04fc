/*
 * Gives day numbers by table and addition instead of a full calendar calculation for each date.
 * Index 0, 1 and 2 of the arrays stand for the offsets -1, 0 and +1; the constructor must fill
 * them before it calls dayNumberIn() for the day itself.
 */
#include "model/referenceday.h"

#include "platform/gregorian.h"

namespace {
constexpr qint64 DaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
}

ReferenceDay::ReferenceDay(const DateComponents& day) : m_year(day.year)
{
    m_yearStart[1] = Gregorian::dayNumber(m_year, 1, 1);
    for (int k = 0; k < 3; ++k)
        m_leap[k] = Gregorian::isLeapYear(Gregorian::wrappingAdd(m_year, k - 1));
    if (m_year > -Gregorian::ComponentLimit && m_year < Gregorian::ComponentLimit) {
        // With 2024 as the reference year, 365 days of 2023 are taken off and 366 days of 2024 are
        // added.
        m_yearStart[0] = m_yearStart[1] - (m_leap[0] ? 366 : 365);
        m_yearStart[2] = m_yearStart[1] + (m_leap[1] ? 366 : 365);
    } else {
        // Beyond the clamping limit the calendar arithmetic decides, as everywhere else.
        m_yearStart[0] = Gregorian::dayNumber(Gregorian::wrappingSub(m_year, 1), 1, 1);
        m_yearStart[2] = Gregorian::dayNumber(Gregorian::wrappingAdd(m_year, 1), 1, 1);
    }
    m_dayNumber = dayNumberIn(0, day.month, day.day);
}

qint64 ReferenceDay::dayNumberIn(int offset, qint64 month, qint64 day) const
{
    const int k = offset + 1;
    // 1 March 2024 lies 59 + 1 + 1 - 1 = 60 days after 1 January. 31 April gives 90 + 31 - 1 =
    // 120, the same as 1 May.
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && m_year > -Gregorian::ComponentLimit &&
        m_year < Gregorian::ComponentLimit)
        return m_yearStart[k] + DaysBeforeMonth[month - 1] + (month > 2 && m_leap[k] ? 1 : 0) +
               day - 1;
    return Gregorian::dayNumber(Gregorian::wrappingAdd(m_year, offset), month, day);
}
