#pragma once

// The calendar feed: the events as one iCalendar text (RFC 5545) that desktop calendars
// import or subscribe to. Each active event becomes an all-day event with a UID that stays the
// same across runs and machines, repeating yearly, or, when asked for a number of years, one
// event per occurrence with the age in its title. A 29 February follows the rule of the
// setting "Februarian" in common years. The text is built and written by libical.

#include "model/qmevent.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

class SettingsStore;
class TextBlockManager;

struct CalendarFeedOptions
{
    // 0: one yearly repeating event per date; N: one event per occurrence in the N years from
    // the reference day, titled by summaryWithAgeTemplate where the year is known.
    int years = 0;
    bool februarian = false; // 29 February falls on 28 February in common years, else 1 March
    bool includeDeceased = false;
    QString summaryTemplate = QStringLiteral("%n");
    QString summaryWithAgeTemplate = QStringLiteral("%n %W");
    QString calendarName = QStringLiteral("Birthdays");
    QLocale locale;

    // From the settings ("Februarian", "AnnounceDeceased", "CalendarSummary",
    // "CalendarSummaryWithAge"), with the calendar's name in the user's language.
    static CalendarFeedOptions fromSettings(const SettingsStore& settings, int years = 0);
};

namespace CalendarFeed {

// The longest run of years asked for at once.
inline constexpr int MaximumYears = 100;

// The feed's UID of an event's lasting identity (QMEvent::lastingIdentity), as an address.
QString uidFor(const QString& lastingIdentity);

// The whole feed as UTF-8 with CRLF line ends. The reference day starts the years counted
// and stamps the events (DTSTAMP), so that the same events on the same day give the same text.
QByteArray text(const QMEventList& events, const DateComponents& reference,
                const CalendarFeedOptions& options, const TextBlockManager& blocks);

} // namespace CalendarFeed
