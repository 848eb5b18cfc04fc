#pragma once

// A calendar date as year, month and day with the calendar it belongs to, and no time of day.
// Components are not range-checked; an unknown component holds the undefined marker.

#include <QMetaType>
#include <QString>
#include <QTimeZone>

#include <limits>
#include <optional>

// The calendar a date is meant in. All arithmetic follows the Gregorian rules; another
// identifier is carried along unchanged so that values read from outside survive a round trip.
struct Calendar
{
    QString identifier = QStringLiteral("gregorian");
    std::optional<QTimeZone> timeZone;

    static Calendar gregorian(std::optional<QTimeZone> zone = std::nullopt);
    bool isGregorian() const { return identifier == QLatin1String("gregorian"); }
    bool operator==(const Calendar& other) const;
};

struct DateComponents
{
    static constexpr qint64 Undefined = std::numeric_limits<qint64>::max();

    qint64 year = Undefined;
    qint64 month = Undefined;
    qint64 day = Undefined;
    std::optional<Calendar> calendar;
    std::optional<QTimeZone> timeZone;

    DateComponents() = default;
    DateComponents(qint64 y, qint64 m, qint64 d, std::optional<Calendar> cal = std::nullopt)
        : year(y), month(m), day(d), calendar(std::move(cal))
    {
    }

    bool hasYear() const { return year != Undefined; }
    // Day number (0 = 1970-01-01) of the date as the Gregorian calendar normalises it.
    qint64 dayNumber() const;
    bool operator==(const DateComponents& other) const;
    // "1977-05-03" or, without year, "--05-03"; for logs and tests.
    QString toString() const;
};

// The GMT zone in which the system's own dates are kept.
QTimeZone gmtTimeZone();

Q_DECLARE_METATYPE(DateComponents)
