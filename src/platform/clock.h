#pragma once

// The one source of the present moment and of the local time zone. Everything that asks
// "what day is today" goes through here, so tests and the --date option can set it.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

class Clock
{
public:
    static QDateTime now();
    static QTimeZone localTimeZone();
    // Today's date in the local time zone.
    static QDate today();

    // Freezes the present at the given moment until reset().
    static void setFixedNow(const QDateTime& moment);
    // Makes the given zone the local one until reset().
    static void setLocalTimeZone(const QTimeZone& zone);
    static void reset();

private:
    static std::optional<QDateTime>& fixedNow();
    static std::optional<QTimeZone>& fixedZone();
};
