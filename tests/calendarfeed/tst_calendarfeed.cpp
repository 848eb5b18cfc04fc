/*
 * Checks the iCalendar text made from a list of birthdays by parsing it with libical and asking
 * the parser which days each event falls on. Most tests put switches into fresh settings, build
 * the options from them, and pass people and a reference day to feed(), which returns the parsed
 * calendar and, if wanted, the raw bytes. The small helpers then read events, properties and dates
 * out of that calendar, which has to outlive the pointers they return. Switches must be set before
 * the options are built. The last test leaves the text aside and checks the leap day arithmetic
 * directly.
 */
#include "calendarfeed/calendarfeed.h"
#include "calendarfeed/feeddates.h"
#include "model/birthday.h"
#include "platform/localization.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"
#include "textblocks/textblockmanager.h"

#include <QTest>

#include <libical/ical.h>

#include <memory>

namespace {

struct ComponentFree
{
    // Freeing the calendar frees the events and properties inside it too. A unique_ptr does not
    // call this for null, so a failed parse needs no special care.
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The year is a qint64 so that DateComponents::Undefined can be passed for people whose year of
// birth is not known. The two flags at the end make the birthday active and not locked.
std::shared_ptr<Birthday> birthday(const QString& name, qint64 year, qint64 month, qint64 day)
{
    return Birthday::birthdayWithName(name, DateComponents(year, month, day, Calendar::gregorian()),
                                      true, false);
}

// A list record of a person who has died: the records cannot say so, the cards can.
class DeceasedEvent final : public QMEvent
{
public:
    DeceasedEvent(QString name, DateComponents born, DateComponents died)
        : m_name(std::move(name)), m_born(std::move(born)), m_died(std::move(died))
    {
    }
    QString name() const override { return m_name; }
    QString phoneticName() const override { return {}; }
    Picture image() const override { return {}; }
    std::optional<DateComponents> dateComponents() const override { return m_born; }
    std::optional<DateComponents> deathDateComponents() const override { return m_died; }
    bool active() const override { return true; }
    bool locked() const override { return false; }
    quint32 storeLocation() const override { return AddressBookLocation; }
    quint32 type() const override { return BirthdayType; }

private:
    QString m_name;
    DateComponents m_born, m_died;
};

DateComponents day(int year, int month, int d)
{
    return DateComponents(year, month, d, Calendar::gregorian());
}

// The pointers are borrowed from the calendar and die with it. libical keeps the position of such
// a walk inside the component, so the events are collected first and callers can loop over the
// list without disturbing it.
QList<icalcomponent*> vevents(icalcomponent* calendar)
{
    QList<icalcomponent*> found;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        found.append(c);
    return found;
}

// Gives the first property of the kind in its encoded form, as it would stand in the file, or an
// empty string if there is none. Text with commas or line breaks is still escaped here; summaryOf
// returns the decoded title.
QString text(icalcomponent* c, icalproperty_kind kind)
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? QString::fromUtf8(icalproperty_get_value_as_string(p)) : QString();
}

QString summaryOf(icalcomponent* c)
{
    return QString::fromUtf8(icalcomponent_get_summary(c));
}

// The days the event falls on in a year, as libical expands its rule.
QList<QDate> daysIn(icalcomponent* vevent, int year)
{
    const icaltimetype start = icalcomponent_get_dtstart(vevent);
    icalproperty* rrule = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY);
    QList<QDate> days;
    // An event without a rule happens once, on its start day.
    if (!rrule) {
        if (start.year == year)
            days.append(QDate(start.year, start.month, start.day));
        return days;
    }
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
    // A yearly rule without an end never runs out, so the year limit is what stops the loop; the
    // null time ends rules that are finite. For a start on 10 December 1815 and the year 2025 it
    // steps through 211 days, keeps the last, and stops at 2026.
    for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year <= year;
         t = icalrecur_iterator_next(it))
        if (t.year == year)
            days.append(QDate(t.year, t.month, t.day));
    // The iterator does not belong to the calendar, so freeing the calendar would not release it.
    icalrecur_iterator_free(it);
    return days;
}

} // namespace

class TestCalendarFeed : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedSettings> m_settings;

    // The raw bytes are handed out beside the parsed calendar because parsing joins folded lines
    // and drops line endings, so those can be checked only on the text itself. The result is null
    // when libical cannot parse the text.
    Component feed(const QMEventList& events, const DateComponents& ref, CalendarFeedOptions o,
                   QByteArray* raw = nullptr)
    {
        const QByteArray bytes =
            CalendarFeed::text(events, ref, o, TextBlockManager::sharedTextBlockManager());
        if (raw)
            *raw = bytes;
        Component parsed(icalparser_parse_string(bytes.constData()));
        return parsed;
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        // The expected titles and the calendar name are English, so the language is fixed before
        // each test and does not follow the machine it runs on.
        Localization::install(QLocale(QStringLiteral("en_US")));
    }
    void cleanup() { m_settings.reset(); }

    void calendarAndEventsCarryWhatClientsRead()
    {
        auto ada = birthday(QStringLiteral("Ada Lovelace"), 1815, 12, 10);
        auto resting = birthday(QStringLiteral("Switched Off"), 1990, 1, 1);
        resting->setActive(false);
        auto noYear = birthday(QStringLiteral("Someone"), DateComponents::Undefined, 7, 4);
        QByteArray raw;
        const Component cal = feed({ada, resting, noYear}, day(2025, 3, 1),
                                   CalendarFeedOptions::fromSettings(m_settings->store()), &raw);
        QVERIFY(cal);
        QVERIFY(raw.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(raw.endsWith("END:VCALENDAR\r\n"));
        QVERIFY(text(cal.get(), ICAL_PRODID_PROPERTY).contains(QStringLiteral("Quillmere " QM_VERSION)));
        QCOMPARE(text(cal.get(), ICAL_VERSION_PROPERTY), QStringLiteral("2.0"));
        QVERIFY(raw.contains("\r\nX-WR-CALNAME:Birthdays\r\n"));

        const QList<icalcomponent*> events = vevents(cal.get());
        QCOMPARE(events.size(), 2); // the inactive one is left out
        QCOMPARE(summaryOf(events[0]), QStringLiteral("Ada Lovelace"));
        // The series starts on the day of birth itself, even far in the past, and the yearly rule
        // carries it forward from there.
        QVERIFY(raw.contains("DTSTART;VALUE=DATE:18151210\r\n"));
        QCOMPARE(text(events[0], ICAL_RRULE_PROPERTY), QStringLiteral("FREQ=YEARLY"));
        QCOMPARE(text(events[0], ICAL_CATEGORIES_PROPERTY), QStringLiteral("BIRTHDAY"));
        QCOMPARE(text(events[0], ICAL_TRANSP_PROPERTY), QStringLiteral("TRANSPARENT"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(events[0])),
                 CalendarFeed::uidFor(ada->lastingIdentity()));
        QVERIFY(icalcomponent_get_dtstart(events[0]).is_date);
        QCOMPARE(daysIn(events[0], 2025), QList<QDate>{QDate(2025, 12, 10)});
        QCOMPARE(daysIn(events[1], 2026), QList<QDate>{QDate(2026, 7, 4)});
        // A start date cannot do without a year, so one has to be chosen when the year of birth is
        // unknown. The event must cover 2026 but must not reach back to 1999, as if the person had
        // been born by then.
        QCOMPARE(daysIn(events[1], 1999), QList<QDate>{});
    }

    void anniversariesAndDeceasedPeople()
    {
        auto died = std::make_shared<DeceasedEvent>(QStringLiteral("Gone"), day(1950, 5, 5),
                                                    day(2020, 1, 1));
        CalendarFeedOptions options = CalendarFeedOptions::fromSettings(m_settings->store());
        QCOMPARE(vevents(feed({died}, day(2025, 1, 1), options).get()).size(), 0);
        m_settings->store().setBool(true, Keys::AnnounceDeceased);
        // The options are built again after the switch is set, so the test does not depend on an
        // existing options object following the settings.
        options = CalendarFeedOptions::fromSettings(m_settings->store());
        QCOMPARE(vevents(feed({died}, day(2025, 1, 1), options).get()).size(), 1);
    }

    void leapDayFollowsTheRule_data()
    {
        QTest::addColumn<bool>("februarian");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QDate>("in2025");
        // Day -1 of February is its last day, so the rule gives 28 February in 2025 and 29
        // February in 2028 without naming either.
        QTest::newRow("28 February") << true << "FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"
                                     << QDate(2025, 2, 28);
        // Day 60 of the year is 31 + 29 in a leap year, which is 29 February, and 31 + 28 + 1 in
        // any other, which is 1 March. One rule therefore covers both kinds of year.
        QTest::newRow("1 March") << false << "FREQ=YEARLY;BYYEARDAY=60" << QDate(2025, 3, 1);
    }

    void leapDayFollowsTheRule()
    {
        QFETCH(bool, februarian);
        QFETCH(QString, rule);
        QFETCH(QDate, in2025);
        m_settings->store().setBool(februarian, Keys::Februarian);
        const CalendarFeedOptions options = CalendarFeedOptions::fromSettings(m_settings->store());
        // The rule has to be the same whether the year is known or not. A start on 29 February
        // needs a leap year, which 1996 is.
        for (const qint64 year : {qint64(1996), DateComponents::Undefined}) {
            const Component cal =
                feed({birthday(QStringLiteral("Leap"), year, 2, 29)}, day(2025, 1, 1), options);
            const QList<icalcomponent*> events = vevents(cal.get());
            QCOMPARE(events.size(), 1);
            QCOMPARE(text(events[0], ICAL_RRULE_PROPERTY), rule);
            QCOMPARE(daysIn(events[0], 2025), QList<QDate>{in2025});
            QCOMPARE(daysIn(events[0], 2028), QList<QDate>{QDate(2028, 2, 29)});
        }
    }

    void yearsGiveOneEventPerOccurrenceWithTheAge()
    {
        m_settings->store().setBool(true, Keys::Februarian);
        // The 3 asks for the next three occurrences of each person as single events. A repeating
        // event has one title for all years, so an age that grows can be shown only this way.
        const CalendarFeedOptions options =
            CalendarFeedOptions::fromSettings(m_settings->store(), 3);
        auto ada = birthday(QStringLiteral("Ada Lovelace"), 1815, 12, 10);
        auto leap = birthday(QStringLiteral("Leap"), 2000, 2, 29);
        // Born on the reference day's date: the day itself still counts, so the list starts with
        // 2025 and the age 45.
        auto today = birthday(QStringLiteral("Today"), 1980, 6, 1);
        auto noYear = birthday(QStringLiteral("Someone"), DateComponents::Undefined, 1, 5);
        const Component cal = feed({ada, leap, today, noYear}, day(2025, 6, 1), options);
        QStringList seen;
        QSet<QString> uids;
        for (icalcomponent* e : vevents(cal.get())) {
            QVERIFY(!icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY));
            const icaltimetype start = icalcomponent_get_dtstart(e);
            seen << QStringLiteral("%1 %2").arg(QDate(start.year, start.month, start.day)
                                                     .toString(Qt::ISODate),
                                                 summaryOf(e));
            uids.insert(QString::fromUtf8(icalcomponent_get_uid(e)));
        }
        // The order is person by person, not by date. Leap's day in 2025 is over by 1 June, so the
        // three are 2026, 2027 and 2028, on the 28th, the 28th and the 29th. Someone has no year
        // of birth and so gets no age in the title.
        const QStringList expected = {
            "2025-12-10 Ada Lovelace turns 210", "2026-12-10 Ada Lovelace turns 211",
            "2027-12-10 Ada Lovelace turns 212", "2026-02-28 Leap turns 26",
            "2027-02-28 Leap turns 27",          "2028-02-29 Leap turns 28",
            "2025-06-01 Today turns 45",         "2026-06-01 Today turns 46",
            "2027-06-01 Today turns 47",         "2026-01-05 Someone",
            "2027-01-05 Someone",                "2028-01-05 Someone",
        };
        QCOMPARE(seen, expected);
        // Twelve events need twelve UIDs: a calendar program takes events with the same UID for
        // one, and occurrences would replace each other.
        QCOMPARE(uids.size(), expected.size());
    }

    void uidsLastAndStayApart()
    {
        const CalendarFeedOptions options = CalendarFeedOptions::fromSettings(m_settings->store());
        auto a = birthday(QStringLiteral("Ann"), 1970, 1, 2);
        // Same name and same date as the first, so both have the same lasting identity and uidFor
        // gives the same result for them. The feed must still keep them apart, which is why three
        // UIDs are expected below.
        auto copy = birthday(QStringLiteral("Ann"), 1970, 1, 2);
        auto other = birthday(QStringLiteral("Ann"), 1970, 1, 3);
        QByteArray first, second;
        const Component cal = feed({a, copy, other}, day(2025, 1, 1), options, &first);
        feed({a, copy, other}, day(2025, 1, 1), options, &second);
        // Equal input has to give equal bytes. A UID drawn at random on each call would fail here
        // and make subscribers see new events at every refresh.
        QCOMPARE(first, second);
        QSet<QString> uids;
        for (icalcomponent* e : vevents(cal.get()))
            uids.insert(QString::fromUtf8(icalcomponent_get_uid(e)));
        QCOMPARE(uids.size(), 3);
        QVERIFY(uids.contains(CalendarFeed::uidFor(a->lastingIdentity())));
        QCOMPARE(CalendarFeed::uidFor(a->lastingIdentity()),
                 CalendarFeed::uidFor(copy->lastingIdentity()));
    }

    // Whatever a name holds comes back from the parse as it was, on one line.
    void titlesSurviveTheirText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Comma, semicolon and backslash have a meaning of their own in iCalendar text, so they
        // must be escaped on writing to come back unchanged.
        QTest::newRow("separators") << "Smith, John; Jr.\\" << "Smith, John; Jr.\\";
        // A line break becomes a space, and the carriage return with the tab after it gives one
        // space, not two.
        QTest::newRow("line breaks") << "Two\nLines\r\tTab" << "Two Lines Tab";
        // These 41 characters take two bytes each in UTF-8, 82 octets in all, so the title cannot
        // fit into one line of 75 and has to be folded.
        QTest::newRow("long, not ASCII") << QString(40, QChar(0x00e9)) + QStringLiteral("ß")
                                         << QString(40, QChar(0x00e9)) + QStringLiteral("ß");
    }

    void titlesSurviveTheirText()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QByteArray raw;
        const Component cal = feed({birthday(name, 1980, 4, 1)}, day(2025, 1, 1),
                                   CalendarFeedOptions::fromSettings(m_settings->store()), &raw);
        QCOMPARE(summaryOf(vevents(cal.get()).value(0)), expected);
        for (const QByteArray& line : raw.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
    }

    void leapDayArithmetic()
    {
        using FeedDates::Day;
        QCOMPARE(FeedDates::occurrenceIn(2025, 2, 29, true), (Day{2025, 2, 28}));
        QCOMPARE(FeedDates::occurrenceIn(2025, 2, 29, false), (Day{2025, 3, 1}));
        QCOMPARE(FeedDates::occurrenceIn(2024, 2, 29, false), (Day{2024, 2, 29}));
        // From 1 March 2025 on, a leap day kept on 1 March falls on that very day, so 2025 still
        // counts. Kept on 28 February it has just passed, and the first year is 2026.
        QCOMPARE(FeedDates::firstYearFrom(Day{2025, 3, 1}, 2, 29, false), 2025);
        QCOMPARE(FeedDates::firstYearFrom(Day{2025, 3, 1}, 2, 29, true), 2026);
        QCOMPARE(FeedDates::nextDay(Day{2024, 12, 31}), (Day{2025, 1, 1}));
        QCOMPARE(FeedDates::nextDay(Day{2024, 2, 28}), (Day{2024, 2, 29}));
        // The check takes month and day without a year, so it can reject only what no year has,
        // such as 30 February or a thirteenth month.
        QVERIFY(!FeedDates::isDate(2, 30));
        QVERIFY(!FeedDates::isDate(13, 1));
    }
};

QTEST_GUILESS_MAIN(TestCalendarFeed)
#include "tst_calendarfeed.moc"
