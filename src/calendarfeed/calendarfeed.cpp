/*
 * Turns a list of events into iCalendar text with libical. text() makes the calendar and passes
 * each event that qualifies to one EventWriter, which adds either a single entry repeating yearly
 * or, when a number of years is asked for, one dated entry per year. The UIDs derive from the
 * event's lasting identity, so an event keeps its UID from one feed to the next. The current day
 * comes in as the reference date; no clock is read here.
 */
#include "calendarfeed/calendarfeed.h"

#include "calendarfeed/feeddates.h"
#include "platform/gregorian.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSet>

#include <libical/ical.h>

#include <memory>

namespace {

// Freeing a component frees the properties and components added to it, so only the calendar needs
// an owner.
struct ComponentFree
{
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Starting from the null date marks the value as a date without a time, which makes the entry last
// all day.
icaltimetype icalDate(const FeedDates::Day& d)
{
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
}

// Nothing in a title may break the line it stands on; libical escapes the rest.
QString oneLine(const QString& value)
{
    QString s = value;
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    // Also joins runs of blanks: a line break followed by a tab leaves one space.
    return s.simplified();
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// One event's part of the feed, with what every VEVENT of it shares.
class EventWriter
{
public:
    // Keeps references to the options and text blocks and borrows the calendar, so all three must
    // outlive the writer.
    EventWriter(icalcomponent* calendar, const CalendarFeedOptions& options,
                const TextBlockManager& blocks, const DateComponents& reference)
        : m_calendar(calendar), m_options(options), m_blocks(blocks), m_reference(reference)
    {
        // The stamp is midnight UTC of the reference day, so feeds made for the same day do not
        // differ in it.
        icaltimetype stamp = icaltime_null_time();
        stamp.year = int(reference.year);
        stamp.month = int(reference.month);
        stamp.day = int(reference.day);
        stamp.zone = icaltimezone_get_utc_timezone();
        m_stamp = stamp;
    }

    void write(QMEvent& event);

private:
    QString summary(QMEvent& event, const QString& templateString, const FeedDates::Day& on) const;
    QString uniqueUid(const QString& uid);
    void addEvent(const QString& uid, const FeedDates::Day& start, const QString& summary,
                  bool anniversary, const icalrecurrencetype* rule);
    static icalrecurrencetype yearlyRule(int month, int day, bool februarian);

    icalcomponent* m_calendar;
    const CalendarFeedOptions& m_options;
    const TextBlockManager& m_blocks;
    DateComponents m_reference;
    icaltimetype m_stamp;
    QSet<QString> m_uids;
};

QString EventWriter::summary(QMEvent& event, const QString& templateString,
                             const FeedDates::Day& on) const
{
    // The text blocks read as the announcement would on that day, for an event not missed.
    const DateComponents day(on.year, on.month, on.day, m_reference.calendar);
    // The event is the caller's own object, so its missed flag is cleared only for the processing
    // and then put back.
    const bool missed = event.missed();
    event.setMissed(false);
    const TextBlockValue value = m_blocks.processString(templateString, event, day, m_options.locale);
    event.setMissed(missed);
    QString text = isText(value) ? oneLine(std::get<QString>(value)) : QString();
    // A template that yields no text, or only blanks, falls back to the name, and a missing name
    // to "?", so the summary is never empty.
    if (text.isEmpty())
        text = oneLine(event.name());
    return text.isEmpty() ? QStringLiteral("?") : text;
}

// Two entries of the same identity (a card copied into two files) stay two events.
QString EventWriter::uniqueUid(const QString& uid)
{
    // The number goes before the @: a second "ab@host" becomes "ab-2@host", a third "ab-3@host".
    // It relies on the UID having an @.
    QString candidate = uid;
    for (int n = 2; m_uids.contains(candidate); ++n) {
        const qsizetype at = uid.indexOf(u'@');
        candidate = uid.left(at) + u'-' + QString::number(n) + uid.mid(at);
    }
    m_uids.insert(candidate);
    return candidate;
}

// Other dates than 29 February get the bare rule, which takes month and day from the entry's
// start.
icalrecurrencetype EventWriter::yearlyRule(int month, int day, bool februarian)
{
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    // A bare yearly rule would skip the years without 29 February.
    if (month == 2 && day == 29) {
        if (februarian) {
            // The last day of February: the 28th in common years, the 29th in leap years.
            rule.by_month[0] = 2;
            rule.by_month_day[0] = -1;
        } else {
            // Day 60 is 29 February in a leap year (31 + 29) and 1 March in a common one (31 + 28
            // + 1).
            rule.by_year_day[0] = 60;
        }
    }
    return rule;
}

void EventWriter::addEvent(const QString& uid, const FeedDates::Day& start, const QString& summary,
                           bool anniversary, const icalrecurrencetype* rule)
{
    // Each property passes to the entry as it is added, and the entry to the calendar at the end,
    // so nothing is freed here.
    icalcomponent* vevent = icalcomponent_new_vevent();
    icalcomponent_add_property(vevent, icalproperty_new_uid(utf8(uniqueUid(uid)).constData()));
    icalcomponent_add_property(vevent, icalproperty_new_dtstamp(m_stamp));
    icalcomponent_add_property(vevent, icalproperty_new_dtstart(icalDate(start)));
    // The end of an all-day entry is exclusive: one on 24 December ends on the 25th.
    icalcomponent_add_property(vevent,
                               icalproperty_new_dtend(icalDate(FeedDates::nextDay(start))));
    if (rule)
        icalcomponent_add_property(vevent, icalproperty_new_rrule(*rule));
    icalcomponent_add_property(vevent, icalproperty_new_summary(utf8(summary).constData()));
    icalcomponent_add_property(vevent,
                               icalproperty_new_categories(anniversary ? "ANNIVERSARY" : "BIRTHDAY"));
    // Transparent entries do not make the day count as busy.
    icalcomponent_add_property(vevent, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(m_calendar, vevent);
}

void EventWriter::write(QMEvent& event)
{
    const QMEvent::Ymd date = event.dateYmd();
    if (!FeedDates::isDate(date.month, date.day)) {
        qCWarning(lcApp).noquote() << "CalendarFeed: left out" << event.lastingIdentity()
                                   << "- its date is no day of the year";
        return;
    }
    const int month = int(date.month);
    const int day = int(date.day);
    // A year a calendar cannot hold, or a 29 February of a common year, counts as unknown.
    const bool hasYear = date.year != DateComponents::Undefined && date.year >= 1 &&
                         date.year <= 9999 &&
                         (month != 2 || day != 29 || Gregorian::isLeapYear(date.year));
    const bool anniversary = event.type() == AnniversaryType;
    const QString uid = CalendarFeed::uidFor(event.lastingIdentity());
    const FeedDates::Day reference{int(m_reference.year), int(m_reference.month),
                                   int(m_reference.day)};

    // One entry stands for all years, so its title uses the template without the age and is worked
    // out for the reference day.
    if (m_options.years <= 0) {
        const FeedDates::Day start{hasYear ? int(date.year) : FeedDates::NoYearStart, month, day};
        const icalrecurrencetype rule = yearlyRule(month, day, m_options.februarian);
        addEvent(uid, start, summary(event, m_options.summaryTemplate, reference), anniversary,
                 &rule);
        return;
    }
    const int first = FeedDates::firstYearFrom(reference, month, day, m_options.februarian);
    const int years = qMin(m_options.years, CalendarFeed::MaximumYears);
    // With first 2025 and three years this covers 2025 to 2027; for a birth in 2025 the first is
    // skipped, which leaves two entries.
    for (int year = first; year < first + years; ++year) {
        // The day of birth (or of the wedding) itself is no anniversary of it.
        if (hasYear && year <= date.year)
            continue;
        const FeedDates::Day on = FeedDates::occurrenceIn(year, month, day, m_options.februarian);
        const QString title = summary(
            event, hasYear ? m_options.summaryWithAgeTemplate : m_options.summaryTemplate, on);
        // Separate entries need separate UIDs, so the year goes before the @: "ab@host" becomes
        // "ab-2026@host".
        const qsizetype at = uid.indexOf(u'@');
        addEvent(uid.left(at) + u'-' + QString::number(year) + uid.mid(at), on, title,
                 anniversary, nullptr);
    }
}

} // namespace

// The locale is not set here and stays as the options start out with it.
CalendarFeedOptions CalendarFeedOptions::fromSettings(const SettingsStore& settings, int years)
{
    CalendarFeedOptions options;
    options.years = years;
    options.februarian = settings.boolForKey(Keys::Februarian);
    options.includeDeceased = settings.boolForKey(Keys::AnnounceDeceased);
    options.summaryTemplate = settings.stringForKey(Keys::CalendarSummary);
    options.summaryWithAgeTemplate = settings.stringForKey(Keys::CalendarSummaryWithAge);
    options.calendarName = QCoreApplication::translate("CalendarFeed", "Birthdays");
    return options;
}

namespace CalendarFeed {

// The hash is plain hex digits, so the only @ is the one appended here, where the year and the
// duplicate number are inserted. A change to this form would give every event a new UID, and
// calendars would take them for new entries.
QString uidFor(const QString& lastingIdentity)
{
    const QByteArray digest =
        QCryptographicHash::hash(lastingIdentity.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(digest) + QStringLiteral("@quillmere");
}

QByteArray text(const QMEventList& events, const DateComponents& reference,
                const CalendarFeedOptions& options, const TextBlockManager& blocks)
{
    Component calendar(icalcomponent_new_vcalendar());
    // Only the language part is used: "de-AT" gives "DE".
    const QByteArray language = options.locale.bcp47Name().section(u'-', 0, 0).toUpper().toUtf8();
    const QByteArray prodid = "-//Quillmere//Quillmere " QM_VERSION "//" +
                              (language.isEmpty() || language == "C" ? "EN" : language);
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(prodid.constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalproperty* name = icalproperty_new_x(utf8(oneLine(options.calendarName)).constData());
    icalproperty_set_x_name(name, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), name);

    EventWriter writer(calendar.get(), options, blocks, reference);
    for (const QMEventPtr& event : events) {
        // Filtered before the writer sees them, so events left out take up no UID.
        if (!event->active() || (event->deceased() && !options.includeDeceased))
            continue;
        writer.write(*event);
    }
    // This variant hands its buffer to the caller, so it is copied first and then given back to
    // libical.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray out(text);
    icalmemory_free_buffer(text);
    return out;
}

} // namespace CalendarFeed
