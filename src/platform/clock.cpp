/*
 * Answers from two process-wide overrides where they are set and from the system otherwise.
 */
#include "platform/clock.h"

std::optional<QDateTime>& Clock::fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}

std::optional<QTimeZone>& Clock::fixedZone()
{
    static std::optional<QTimeZone> value;
    return value;
}

QDateTime Clock::now()
{
    return fixedNow() ? *fixedNow() : QDateTime::currentDateTimeUtc();
}

QTimeZone Clock::localTimeZone()
{
    return fixedZone() ? *fixedZone() : QTimeZone::systemTimeZone();
}

QDate Clock::today()
{
    // The zone decides the day: 23:30 UTC on 1 March is already 2 March in a zone two hours ahead.
    return now().toTimeZone(localTimeZone()).date();
}

void Clock::setFixedNow(const QDateTime& moment)
{
    fixedNow() = moment;
}

void Clock::setLocalTimeZone(const QTimeZone& zone)
{
    fixedZone() = zone;
}

void Clock::reset()
{
    fixedNow().reset();
    fixedZone().reset();
}
