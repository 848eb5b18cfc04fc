#pragma once

// The blocks that show parts of a date, by name: the weekday on which the announced occurrence
// really falls, and day, month and year of the date as stored (29 February stays 29/02 in a
// common year, while "%a" names the day the occurrence moves to). What each block does is its
// entry in the table of blocks.

#include "textblocks/textblockcatalogue.h"

#include <QLocale>
#include <QStringList>

// Index (0 Sunday ... 6 Saturday) of the weekday of the announced occurrence: the reference
// day's weekday moved forward by the days until the occurrence, or back by the days since it.
int announcedWeekdayIndex(const QMEvent& event, const DateComponents& ref);

// "%a": abbreviated weekday name of the announced occurrence; its token is the current
// locale's abbreviation of Tuesday.
class AbbreviatedWeekDay final : public CatalogueTextBlock
{
public:
    AbbreviatedWeekDay() : CatalogueTextBlock(TextBlockId::AbbreviatedWeekDay) {}
    static QStringList abbreviatedWeekDayNameArrayForLocale(const QLocale& locale);
};

// "%A": full weekday name of the announced occurrence; token: the current locale's Tuesday.
class FullWeekDay final : public CatalogueTextBlock
{
public:
    FullWeekDay() : CatalogueTextBlock(TextBlockId::FullWeekDay) {}
    static QStringList fullWeekDayNameArrayForLocale(const QLocale& locale);
};

// "%b": abbreviated name of the stored month; token: the current locale's abbreviated February.
class AbbreviatedMonth final : public CatalogueTextBlock
{
public:
    AbbreviatedMonth() : CatalogueTextBlock(TextBlockId::AbbreviatedMonth) {}
    static QStringList shortMonthNameArrayForLocale(const QLocale& locale);
};

// "%B": full name of the stored month; token: the current locale's February.
class FullMonth final : public CatalogueTextBlock
{
public:
    FullMonth() : CatalogueTextBlock(TextBlockId::FullMonth) {}
    static QStringList fullMonthNameArrayForLocale(const QLocale& locale);
};

using DayOfMonth = NamedTextBlock<TextBlockId::DayOfMonth>;                       // "%e": "5"
using DayOfMonthLeadingZero = NamedTextBlock<TextBlockId::DayOfMonthLeadingZero>; // "%d": "05"
using Month = NamedTextBlock<TextBlockId::Month>;                                 // "%M": "3"
using MonthLeadingZero = NamedTextBlock<TextBlockId::MonthLeadingZero>;           // "%m": "03"
// "%y": year of birth without century, "05"; empty without year.
using YearWithoutCentury = NamedTextBlock<TextBlockId::YearWithoutCentury>;
// "%Y": year of birth, "2005"; empty without year.
using YearWithCentury = NamedTextBlock<TextBlockId::YearWithCentury>;
