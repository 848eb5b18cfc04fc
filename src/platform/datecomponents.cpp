/*
 * Builds, compares and prints dates field by field, and leaves day arithmetic to Gregorian.
 */
#include "platform/datecomponents.h"

#include "platform/gregorian.h"

Calendar Calendar::gregorian(std::optional<QTimeZone> zone)
{
    Calendar c;
    c.timeZone = std::move(zone);
    return c;
}

bool Calendar::operator==(const Calendar& other) const
{
    return identifier == other.identifier && timeZone == other.timeZone;
}

qint64 DateComponents::dayNumber() const
{
    return Gregorian::dayNumber(year, month, day);
}

// Compares the fields as written, without normalising: 30 February and 2 March 2023 differ. Two
// undefined components are equal.
bool DateComponents::operator==(const DateComponents& other) const
{
    return year == other.year && month == other.month && day == other.day &&
           calendar == other.calendar && timeZone == other.timeZone;
}

// Numbers are padded with zeros, so month 5 gives "05"; an undefined month or day prints as "?".
QString DateComponents::toString() const
{
    auto part = [](qint64 v, int width) {
        return v == Undefined ? QStringLiteral("?") : QStringLiteral("%1").arg(v, width, 10, QChar(u'0'));
    };
    const QString md = part(month, 2) + u'-' + part(day, 2);
    return hasYear() ? QString(part(year, 4) + u'-' + md) : QString(QStringLiteral("--") + md);
}

QTimeZone gmtTimeZone()
{
    // Making the zone costs ten times a copy of it, and every record asks for it.
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}
