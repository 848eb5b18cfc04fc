/*
 * Supplies weekday and month names for a given locale by handing each request to LocaleNames; the
 * four methods differ only in weekday or month and abbreviated or full width, and keep no state.
 */
#include "textblocks/dateblocks.h"

#include "textblocks/localenames.h"

QStringList AbbreviatedWeekDay::abbreviatedWeekDayNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::weekdayNames(locale, LocaleNames::Width::Abbreviated);
}

QStringList FullWeekDay::fullWeekDayNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::weekdayNames(locale, LocaleNames::Width::Full);
}

QStringList AbbreviatedMonth::shortMonthNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::monthNames(locale, LocaleNames::Width::Abbreviated);
}

QStringList FullMonth::fullMonthNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::monthNames(locale, LocaleNames::Width::Full);
}
