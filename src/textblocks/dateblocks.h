#pragma once

// The blocks that show parts of a date: the weekday on which the announced occurrence really
// falls, and day, month and year of the date as stored (29 February stays 29/02 in a common
// year, while "%a" names the day the occurrence moves to).

#include "textblocks/textblock.h"

#include <QCoreApplication>
#include <QStringList>

// Index (0 Sunday ... 6 Saturday) of the weekday of the announced occurrence: the reference
// day's weekday moved forward by the days until the occurrence, or back by the days since it.
int announcedWeekdayIndex(const QMEvent& event, const DateComponents& ref);

// "%a": abbreviated weekday name of the announced occurrence, in the given locale.
class AbbreviatedWeekDay final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(AbbreviatedWeekDay)
public:
    QString identifier() const override { return QStringLiteral("%a"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    // The current locale's abbreviation of Tuesday.
    QString shortDescription() const override;
    static QStringList abbreviatedWeekDayNameArrayForLocale(const QLocale& locale);
};

// "%A": full weekday name of the announced occurrence.
class FullWeekDay final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(FullWeekDay)
public:
    QString identifier() const override { return QStringLiteral("%A"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    // The current locale's Tuesday.
    QString shortDescription() const override;
    static QStringList fullWeekDayNameArrayForLocale(const QLocale& locale);
};

// "%e": day of the stored date, "5".
class DayOfMonth final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(DayOfMonth)
public:
    QString identifier() const override { return QStringLiteral("%e"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%d": day of the stored date, "05".
class DayOfMonthLeadingZero final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(DayOfMonthLeadingZero)
public:
    QString identifier() const override { return QStringLiteral("%d"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%M": month of the stored date, "3".
class Month final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(Month)
public:
    QString identifier() const override { return QStringLiteral("%M"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%m": month of the stored date, "03".
class MonthLeadingZero final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(MonthLeadingZero)
public:
    QString identifier() const override { return QStringLiteral("%m"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%b": abbreviated name of the stored month, in the given locale.
class AbbreviatedMonth final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(AbbreviatedMonth)
public:
    QString identifier() const override { return QStringLiteral("%b"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    // The current locale's abbreviation of February.
    QString shortDescription() const override;
    static QStringList shortMonthNameArrayForLocale(const QLocale& locale);
};

// "%B": full name of the stored month.
class FullMonth final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(FullMonth)
public:
    QString identifier() const override { return QStringLiteral("%B"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    // The current locale's February.
    QString shortDescription() const override;
    static QStringList fullMonthNameArrayForLocale(const QLocale& locale);
};

// "%y": year of birth without century, "05"; empty without year.
class YearWithoutCentury final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(YearWithoutCentury)
public:
    QString identifier() const override { return QStringLiteral("%y"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%Y": year of birth, "2005"; empty without year.
class YearWithCentury final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(YearWithCentury)
public:
    QString identifier() const override { return QStringLiteral("%Y"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};
