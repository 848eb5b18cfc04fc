#pragma once

// Dates of vCard properties (BDAY, ANNIVERSARY and the extension dates) as date components,
// and back. Reading accepts YYYYMMDD, YYYY-MM-DD, either with a time part, --MMDD and --MM-DD,
// and Apple's way of writing a date without year (X-APPLE-OMIT-YEAR=1604 or the bare year
// 1604). A text value, a reduced precision (no day) or an impossible day is no date. The time
// part is ignored, never converted: the day written is the day meant.
//
// Writing keeps the form of a precedent (the line's own date, else another date of the card):
// basic or extended, and for a date without year the --MMDD form or Apple's. Without
// precedent: 4.0 writes 19960415 and --0415, 3.0 and 2.1 write 1996-04-15 and Apple's
// 1604-04-15 with X-APPLE-OMIT-YEAR=1604.

#include "platform/datecomponents.h"
#include "platform/vcard/vcardfile.h"

#include <optional>

enum class VCardDateStyle
{
    Basic,
    Extended
};
enum class VCardNoYearForm
{
    Unknown,
    Dashes,
    Apple
};

struct VCardDate
{
    DateComponents date; // the year is DateComponents::Undefined for a date without year
    VCardDateStyle style = VCardDateStyle::Extended;
    VCardNoYearForm noYearForm = VCardNoYearForm::Unknown; // how a missing year is written
    bool appleParameter = false;                           // the line has X-APPLE-OMIT-YEAR
};

struct VCardDateText
{
    QByteArray value;
    bool appleParameter = false; // X-APPLE-OMIT-YEAR=1604 belongs on the line
};

namespace VCardDates {

inline constexpr qint64 AppleNoYear = 1604;

std::optional<VCardDate> parse(QByteArrayView value, const QList<VCardParameter>& parameters);

// Whether the date can be written at all: month 1-12, a day the month has, a year 0-9999.
bool isWritable(const DateComponents& date);

VCardDateText format(const DateComponents& date, const std::optional<VCardDate>& precedent,
                     VCardVersion version);

} // namespace VCardDates
