#pragma once

// Dates of vCard properties (BDAY, ANNIVERSARY and the extension dates) as date components,
// and back. Reading accepts YYYYMMDD, YYYY-MM-DD, either with a time part, --MMDD and --MM-DD,
// and a placeholder year for a date without year: the year X-APPLE-OMIT-YEAR names, else year
// 0000 or one of the placeholder years (by default 1604, Apple's, and 1900, which khard's users
// write in 3.0). A text value, a reduced precision (no day) or an impossible day is no date.
// The time part is ignored, never converted: the day written is the day meant.
//
// Writing keeps the form of a precedent (the line's own date, else another date of the card):
// basic or extended, and in 3.0 and 2.1 the card's own placeholder year for a date without
// year (with or without Apple's parameter). Otherwise a date without year is --MMDD, always in
// 4.0. Without precedent: 4.0 writes 19960415 and --0415, 3.0 and 2.1 write 1996-04-15 and
// --04-15.

#include "platform/datecomponents.h"
#include "formats/vcard/vcardfile.h"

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
    qint64 placeholderYear = 1604; // the year written for "no year" (form Apple)
};

struct VCardDateText
{
    QByteArray value;
    bool appleParameter = false; // X-APPLE-OMIT-YEAR=placeholderYear belongs on the line
    qint64 placeholderYear = 1604;
};

namespace VCardDates {

inline constexpr qint64 AppleNoYear = 1604;

// The years that stand for "no year" without a parameter saying so (year 0000 always does).
// Set before cards are read (the address book does it from the setting
// "NoYearPlaceholderYears"); cards being read on other threads meanwhile is not allowed.
void setPlaceholderYears(const QList<qint64>& years);
QList<qint64> placeholderYears();

std::optional<VCardDate> parse(QByteArrayView value, const QList<VCardParameter>& parameters);

// A date that may be given only in part (DEATHDATE): YYYYMMDD, YYYY-MM-DD, YYYY-MM, YYYY,
// --MMDD, --MM-DD, --MM and ---DD, with or without a time part. What the value leaves out,
// and all of a text value or one that is no date, stays undefined; a day the month cannot
// have counts as unknown, and so does every year a placeholder stands for.
DateComponents parseAsFarAsGiven(QByteArrayView value, const QList<VCardParameter>& parameters);

// Whether the date can be written at all: month 1-12, a day the month has, a year 0-9999.
bool isWritable(const DateComponents& date);

VCardDateText format(const DateComponents& date, const std::optional<VCardDate>& precedent,
                     VCardVersion version);

} // namespace VCardDates
