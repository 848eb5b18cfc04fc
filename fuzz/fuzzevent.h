#pragma once

// The event the template targets expand: a birthday whose date, year and type come from the
// input, so that every block's branches are reached.

#include "model/birthday.h"

#include <QTimeZone>
#include <cstdint>

inline std::shared_ptr<Birthday> fuzzBirthday(uint8_t a, uint8_t b, uint8_t c)
{
    const Calendar gmt = Calendar::gregorian(QTimeZone::utc());
    const qint64 year = (a & 1) ? DateComponents::Undefined : 1900 + a;
    return Birthday::birthdayWithName(QStringLiteral("Ada ‮Lovelace"),
                                      DateComponents(year, 1 + b % 12, 1 + c % 31, gmt), true,
                                      (c & 1) != 0);
}
