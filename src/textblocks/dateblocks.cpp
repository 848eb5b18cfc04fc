#include "textblocks/dateblocks.h"

#include "model/qmevent.h"
#include "platform/gregorian.h"
#include "textblocks/localenames.h"

namespace {

DateComponents storedDate(const QMEvent& event)
{
    return event.dateComponents().value_or(DateComponents());
}

// A component the event does not have shows as empty text.
QString plain(qint64 value)
{
    return value == DateComponents::Undefined ? QString(QLatin1String("")) : QString::number(value);
}

QString twoDigits(qint64 value)
{
    return value == DateComponents::Undefined ? QString(QLatin1String(""))
                                              : QString::asprintf("%02lld", qlonglong(value));
}

// Entry (month - 1); a month out of range, which only a damaged date has, names nothing.
QString monthEntry(const QStringList& names, qint64 month)
{
    if (month < 1 || month > names.size())
        return QString(QLatin1String(""));
    return names.at(month - 1);
}

} // namespace

int announcedWeekdayIndex(const QMEvent& event, const DateComponents& ref)
{
    const qint64 w = Gregorian::weekday(ref.dayNumber()) + 1; // 1 is Sunday
    // 699 keeps k positive: the days since an occurrence never exceed 366.
    const qint64 k =
        event.missed() ? w + 699 - event.daysSinceFrom(ref) : w + event.daysUntilFrom(ref) - 1;
    return int(Gregorian::floorMod(k, 7));
}

TextBlockValue AbbreviatedWeekDay::valueForObject(const QMEvent& event, const DateComponents& ref,
                                                  const QLocale& locale) const
{
    return abbreviatedWeekDayNameArrayForLocale(locale).value(announcedWeekdayIndex(event, ref));
}

QString AbbreviatedWeekDay::blockDescription() const
{
    return tr("Abbreviated weekday name of birthday");
}

QString AbbreviatedWeekDay::shortDescription() const
{
    return abbreviatedWeekDayNameArrayForLocale(QLocale()).value(2);
}

QStringList AbbreviatedWeekDay::abbreviatedWeekDayNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::weekdayNames(locale, LocaleNames::Width::Abbreviated);
}

TextBlockValue FullWeekDay::valueForObject(const QMEvent& event, const DateComponents& ref,
                                           const QLocale& locale) const
{
    return fullWeekDayNameArrayForLocale(locale).value(announcedWeekdayIndex(event, ref));
}

QString FullWeekDay::blockDescription() const
{
    return tr("Full weekday name of birthday");
}

QString FullWeekDay::shortDescription() const
{
    return fullWeekDayNameArrayForLocale(QLocale()).value(2);
}

QStringList FullWeekDay::fullWeekDayNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::weekdayNames(locale, LocaleNames::Width::Full);
}

TextBlockValue DayOfMonth::valueForObject(const QMEvent& event, const DateComponents&,
                                          const QLocale&) const
{
    return plain(storedDate(event).day);
}

QString DayOfMonth::blockDescription() const
{
    return tr("Day of month (1-31)");
}

QString DayOfMonth::shortDescription() const
{
    return tr("Day (1-31)");
}

TextBlockValue DayOfMonthLeadingZero::valueForObject(const QMEvent& event, const DateComponents&,
                                                     const QLocale&) const
{
    return twoDigits(storedDate(event).day);
}

QString DayOfMonthLeadingZero::blockDescription() const
{
    return tr("Day of month (01-31)");
}

QString DayOfMonthLeadingZero::shortDescription() const
{
    return tr("Day (01-31)");
}

TextBlockValue Month::valueForObject(const QMEvent& event, const DateComponents&,
                                     const QLocale&) const
{
    return plain(storedDate(event).month);
}

QString Month::blockDescription() const
{
    return tr("Month (1-12)");
}

QString Month::shortDescription() const
{
    return tr("Month (1-12) <short>");
}

TextBlockValue MonthLeadingZero::valueForObject(const QMEvent& event, const DateComponents&,
                                                const QLocale&) const
{
    return twoDigits(storedDate(event).month);
}

QString MonthLeadingZero::blockDescription() const
{
    return tr("Month (01-12)");
}

QString MonthLeadingZero::shortDescription() const
{
    return tr("Month (01-12) <short>");
}

TextBlockValue AbbreviatedMonth::valueForObject(const QMEvent& event, const DateComponents&,
                                                const QLocale& locale) const
{
    return monthEntry(shortMonthNameArrayForLocale(locale), storedDate(event).month);
}

QString AbbreviatedMonth::blockDescription() const
{
    return tr("Abbreviated month name of birthday");
}

QString AbbreviatedMonth::shortDescription() const
{
    return shortMonthNameArrayForLocale(QLocale()).value(1);
}

QStringList AbbreviatedMonth::shortMonthNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::monthNames(locale, LocaleNames::Width::Abbreviated);
}

TextBlockValue FullMonth::valueForObject(const QMEvent& event, const DateComponents&,
                                         const QLocale& locale) const
{
    return monthEntry(fullMonthNameArrayForLocale(locale), storedDate(event).month);
}

QString FullMonth::blockDescription() const
{
    return tr("Full month name of birthday");
}

QString FullMonth::shortDescription() const
{
    return fullMonthNameArrayForLocale(QLocale()).value(1);
}

QStringList FullMonth::fullMonthNameArrayForLocale(const QLocale& locale)
{
    return LocaleNames::monthNames(locale, LocaleNames::Width::Full);
}

TextBlockValue YearWithoutCentury::valueForObject(const QMEvent& event, const DateComponents&,
                                                  const QLocale&) const
{
    const qint64 year = storedDate(event).year;
    if (year == DateComponents::Undefined)
        return QString(QLatin1String(""));
    return twoDigits(year % 100);
}

QString YearWithoutCentury::blockDescription() const
{
    return tr("Year of birth without century (00-99)");
}

QString YearWithoutCentury::shortDescription() const
{
    return tr("Year (00-99)");
}

TextBlockValue YearWithCentury::valueForObject(const QMEvent& event, const DateComponents&,
                                               const QLocale&) const
{
    return plain(storedDate(event).year);
}

QString YearWithCentury::blockDescription() const
{
    return tr("Year of birth with century (such as 1977)");
}

QString YearWithCentury::shortDescription() const
{
    return tr("1977");
}
