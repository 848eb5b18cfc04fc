#pragma once

// A reference day prepared for counting the days to and from the occurrences of many events:
// the first days of its year and of the years around it, and whether they are leap years, are
// worked out once.

#include "platform/datecomponents.h"

#include <optional>

class ReferenceDay
{
public:
    explicit ReferenceDay(const DateComponents& day);

    qint64 year() const { return m_year; }
    qint64 dayNumber() const { return m_dayNumber; }
    // Whether the reference year plus offset (-1, 0 or +1) is a leap year.
    bool isLeap(int offset) const { return m_leap[offset + 1]; }
    // The day number of month and day in the reference year plus offset, rolled over as the
    // calendar rolls over out-of-range components.
    qint64 dayNumberIn(int offset, qint64 month, qint64 day) const;

private:
    qint64 m_year;
    qint64 m_dayNumber = 0;
    qint64 m_yearStart[3];
    bool m_leap[3];
};
