/*
 * Tests the date arithmetic, sorting and fallbacks that events share through their base class
 * QMEvent, mostly using birthdays as a simple concrete kind. A large table gives an event date and
 * a reference day together with the expected next and previous occurrence, distances, age and
 * announced day. Shorter tests check that the forms without a reference day use the local day of
 * the clock, that absurd dates do no harm, and that the comparators put events in the right order.
 * An event class that overrides nothing shows what the base does by itself.
 */
#include "model/birthday.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QTest>

namespace {

// "1996-02-29", or "--05-05" for a date without year.
DateComponents parse(const QString& s)
{
    // In "--05-05" the month is at positions 2 and 3 and the day at 5 and 6. This form has to be
    // caught first, because splitting it at the dashes would give two empty parts in front.
    if (s.startsWith(QLatin1String("--")))
        return DateComponents(DateComponents::Undefined, s.mid(2, 2).toLongLong(), s.mid(5, 2).toLongLong());
    // Expects exactly year, month and day separated by dashes; the input is not checked, so new
    // rows must keep to one of the two forms.
    const QStringList p = s.split(u'-');
    return DateComponents(p[0].toLongLong(), p[1].toLongLong(), p[2].toLongLong(),
                          Calendar::gregorian(QTimeZone::utc()));
}

QString ymd(const DateComponents& d)
{
    return d.toString();
}

// Makes an unlocked event whose fixed name plays no part in the date tests. Tests that need a
// locked or named one change it afterwards.
std::shared_ptr<Birthday> makeEvent(const QString& date, bool active = true)
{
    return Birthday::birthdayWithName(QStringLiteral("Someone"), parse(date), active, false);
}

// A kind that overrides nothing, to see the base behaviour.
class BareEvent final : public QMEvent
{
};

} // namespace

class TestQMEvent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The next occurrence may be the reference day itself, whereas the previous one lies before
    // it. On the day, "until" is therefore 0 and "since" a full year. "Age" counts the occurrences
    // reached by the reference day.
    void calendar_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("februarian");
        QTest::addColumn<bool>("missed");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<qint64>("until");
        QTest::addColumn<qint64>("since");
        QTest::addColumn<qint64>("age"); // -1: no year, not compared
        QTest::addColumn<QString>("announced");

        // From 14 March 2023 to 14 March 2024 is 366 days, because 29 February 2024 lies between
        // them. The next row has no leap day in its span and gives 365.
        QTest::newRow("14 March on the day, leap year between")
            << "1990-03-14" << "2024-03-14" << false << false << "2024-03-14" << "2023-03-14"
            << qint64(0) << qint64(366) << qint64(34) << "2024-03-14";
        QTest::newRow("14 March on the day, common year between")
            << "1990-03-14" << "2023-03-14" << false << false << "2023-03-14" << "2022-03-14"
            << qint64(0) << qint64(365) << qint64(33) << "2023-03-14";
        // The next occurrence falls in another year than the reference day, so merely putting the
        // reference year into the date would give a day that has long passed.
        QTest::newRow("1 January from 31 December")
            << "2000-01-01" << "2023-12-31" << false << false << "2024-01-01" << "2023-01-01"
            << qint64(1) << qint64(364) << qint64(23) << "2024-01-01";
        QTest::newRow("31 December from 1 January")
            << "1999-12-31" << "2024-01-01" << false << false << "2024-12-31" << "2023-12-31"
            << qint64(365) << qint64(1) << qint64(24) << "2024-12-31";
        // 2023 has no 29 February, so the birthday is kept on 1 March. From 27 February that is 2
        // days ahead, and 363 days have passed since 1 March 2022.
        QTest::newRow("29 February from 27 February, to 1 March")
            << "1996-02-29" << "2023-02-27" << false << false << "2023-03-01" << "2022-03-01"
            << qint64(2) << qint64(363) << qint64(26) << "2023-03-01";
        // With the setting on, the day moves to 28 February, so one day less remains. The age is
        // still 26, since neither day has been reached.
        QTest::newRow("29 February from 27 February, to 28 February")
            << "1996-02-29" << "2023-02-27" << true << false << "2023-02-28" << "2022-02-28"
            << qint64(1) << qint64(364) << qint64(26) << "2023-02-28";
        // The setting decides the age here: on 28 February 2023 the person is already 27, while
        // the next row, with the birthday on 1 March, still gives 26.
        QTest::newRow("29 February on 28 February, to 28 February")
            << "1996-02-29" << "2023-02-28" << true << false << "2023-02-28" << "2022-02-28"
            << qint64(0) << qint64(365) << qint64(27) << "2023-02-28";
        QTest::newRow("29 February on 28 February, to 1 March")
            << "1996-02-29" << "2023-02-28" << false << false << "2023-03-01" << "2022-03-01"
            << qint64(1) << qint64(364) << qint64(26) << "2023-03-01";
        QTest::newRow("29 February on 1 March, to 1 March")
            << "1996-02-29" << "2023-03-01" << false << false << "2023-03-01" << "2022-03-01"
            << qint64(0) << qint64(365) << qint64(27) << "2023-03-01";
        // In a leap year the real day is used whatever the setting. It shows in the previous
        // occurrence alone: 365 days back to 1 March 2023 here, 366 back to 28 February 2023 in
        // the next row.
        QTest::newRow("29 February in a leap year, to 1 March")
            << "1996-02-29" << "2024-02-29" << false << false << "2024-02-29" << "2023-03-01"
            << qint64(0) << qint64(365) << qint64(28) << "2024-02-29";
        QTest::newRow("29 February in a leap year, to 28 February")
            << "1996-02-29" << "2024-02-29" << true << false << "2024-02-29" << "2023-02-28"
            << qint64(0) << qint64(366) << qint64(28) << "2024-02-29";
        // The reference year is a leap year but the previous occurrence is not in one, so the two
        // must be placed separately: 29 February ahead, 1 March behind.
        QTest::newRow("29 February the day before in a leap year")
            << "1996-02-29" << "2024-02-28" << false << false << "2024-02-29" << "2023-03-01"
            << qint64(1) << qint64(364) << qint64(27) << "2024-02-29";
        QTest::newRow("age the day before")
            << "1980-06-10" << "2024-06-09" << false << false << "2024-06-10" << "2023-06-10"
            << qint64(1) << qint64(365) << qint64(43) << "2024-06-10";
        QTest::newRow("age on the day")
            << "1980-06-10" << "2024-06-10" << false << false << "2024-06-10" << "2023-06-10"
            << qint64(0) << qint64(366) << qint64(44) << "2024-06-10";
        QTest::newRow("no year")
            << "--05-05" << "2024-05-04" << false << false << "2024-05-05" << "2023-05-05"
            << qint64(1) << qint64(365) << qint64(-1) << "2024-05-05";
        // A missed event is announced with its previous occurrence, 2 January 2024, three days
        // ago. The next row differs in the missed mark alone and is announced for 2025; distances
        // and age are the same in both.
        QTest::newRow("missed 2 January, announced one year back")
            << "1970-01-02" << "2024-01-05" << false << true << "2025-01-02" << "2024-01-02"
            << qint64(363) << qint64(3) << qint64(54) << "2024-01-02";
        QTest::newRow("not missed 2 January")
            << "1970-01-02" << "2024-01-05" << false << false << "2025-01-02" << "2024-01-02"
            << qint64(363) << qint64(3) << qint64(54) << "2025-01-02";
        // The previous occurrence is in a common year and the next in a leap year. The announced
        // day must be 1 March 2023, the day on which the birthday was kept.
        QTest::newRow("missed 29 February, announced in the common year")
            << "1996-02-29" << "2023-03-05" << false << true << "2024-02-29" << "2023-03-01"
            << qint64(361) << qint64(4) << qint64(27) << "2023-03-01";
        // The components keep saying 31 February, and just the distances roll over. In 2023 that
        // is 3 March, 2 days after 1 March; in 2022 it is 3 March as well, 363 days before.
        QTest::newRow("31 February rolls over like the calendar")
            << "2000-02-31" << "2023-03-01" << false << false << "2023-02-31" << "2022-02-31"
            << qint64(2) << qint64(363) << qint64(22) << "2023-02-31";
    }

    void calendar()
    {
        QFETCH(QString, date);
        QFETCH(QString, reference);
        QFETCH(bool, februarian);
        QFETCH(bool, missed);
        ScopedSettings settings;
        // The setting has to be in the store before EventSettings::of() takes its snapshot, which
        // is not renewed in this test.
        settings.store().setBool(februarian, Keys::Februarian);
        // As a store over these settings lends them.
        const EventSettings eventSettings = EventSettings::of(settings.store());
        const auto e = makeEvent(date);
        // The event is lent the address of a local object. That object is declared first and so
        // outlives the event.
        e->setEventSettings(&eventSettings);
        e->setMissed(missed);
        const DateComponents ref = parse(reference);

        QTEST(ymd(e->nextOccurenceDateComponentsFrom(ref)), "next");
        QTEST(ymd(e->previousOccurenceDateComponentsFrom(ref)), "previous");
        QTEST(e->daysUntilFrom(ref), "until");
        QTEST(e->daysSinceFrom(ref), "since");
        // Both distances worked out in one call must agree with the two single methods checked
        // just above.
        const QMEvent::DayDistances both = e->distancesFrom(ReferenceDay(ref));
        QTEST(both.since, "since");
        QTEST(both.until, "until");
        QTEST(ymd(e->announcedDateComponentsAt(ref)), "announced");
        QFETCH(qint64, age);
        // An age of -1 in the table marks a date without a year; it is not a result that ageAt()
        // is expected to give.
        QCOMPARE(e->noYear(), age == -1);
        if (age != -1)
            QCOMPARE(e->ageAt(ref), age);
        // The occurrence keeps the event's calendar.
        QCOMPARE(e->nextOccurenceDateComponentsFrom(ref).calendar, e->dateComponents()->calendar);
    }

    // These forms take no reference day and use the clock instead. Day and event repeat the first
    // row of the table, so the results must be the same: 0 days until, 366 since, age 34.
    void todayTwinsUseTheClock()
    {
        ScopedSettings settings;
        ScopedClock clock(QDate(2024, 3, 14));
        const auto e = makeEvent("1990-03-14");
        QCOMPARE(QMEvent::currentDateComponents().toString(), QStringLiteral("2024-03-14"));
        QCOMPARE(e->daysUntil(), 0);
        QCOMPARE(e->daysSince(), 366);
        QCOMPARE(e->age(), 34);
        QCOMPARE(ymd(e->thisYearsOccurenceDateComponents()), QStringLiteral("2024-03-14"));
        QCOMPARE(ymd(e->nextOccurenceDateComponents()), QStringLiteral("2024-03-14"));
        QCOMPARE(ymd(e->previousOccurenceDateComponents()), QStringLiteral("2023-03-14"));
        QCOMPARE(ymd(e->announcedDateComponents()), QStringLiteral("2024-03-14"));
    }

    void todayIsTheLocalDay()
    {
        ScopedSettings settings;
        // 23:30 UTC is already the next day in Berlin.
        ScopedClock clock(QDateTime(QDate(2024, 3, 13), QTime(23, 30), QTimeZone::utc()),
                          QTimeZone("Europe/Berlin"));
        // Berlin is one hour ahead of UTC in mid-March, so the clock stands at 00:30 on 14 March
        // there. Taking the day in UTC would make the birthday below one day away.
        QCOMPARE(QMEvent::currentDateComponents().toString(), QStringLiteral("2024-03-14"));
        QCOMPARE(makeEvent("1990-03-14")->daysUntil(), 0);
    }

    void nonsenseComponentsStayDefined()
    {
        ScopedSettings settings;
        const DateComponents ref = parse("2024-06-01");
        const qint64 u = DateComponents::Undefined;
        // Covers zero and oversized months and days, negative values, missing parts and the
        // smallest possible year, where simple subtraction of years would overflow.
        const QList<DateComponents> dates = {
            {1990, 0, 0},   {1990, 13, 99}, {1990, 99, 1}, {u, u, u},
            {-5, -7, -40},  {u, 2, 29},     {std::numeric_limits<qint64>::min(), 1, 1},
        };
        for (const DateComponents& d : dates) {
            auto e = Birthday::birthdayWithName(QStringLiteral("x"), d, true, false);
            // Nothing here may crash, loop or trip the sanitizers; results are whatever the
            // calendar's roll-over makes of them.
            e->daysUntilFrom(ref);
            e->daysSinceFrom(ref);
            e->ageAt(ref);
            // Marking the event as missed sends the following call on to the previous occurrence
            // as well.
            e->setMissed(true);
            e->announcedDateComponentsAt(ref);
            // Compared with itself, an event must come out equal even with such dates, or sorting
            // a list that contains it would not be well defined.
            QCOMPARE(e->sortByAge(*e), 0);
        }
        // An undefined date never falls within any sensible number of days.
        auto e = Birthday::birthdayWithName(QStringLiteral("x"), DateComponents(u, u, u), true, false);
        QVERIFY(e->daysUntilFrom(ref) > 366);
    }

    void comparators_data()
    {
        QTest::addColumn<QString>("comparator");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // A result of -1 puts the first event in front. By date, 1 January comes before 2 January
        // even though its year is fifty years later.
        QTest::newRow("date: month before year") << "date" << "2000-01-01" << "1950-01-02" << -1;
        QTest::newRow("date: year ignored") << "date" << "1970-04-03" << "1990-04-03" << 0;
        QTest::newRow("date: December last") << "date" << "1970-12-31" << "1990-01-01" << 1;
        QTest::newRow("date: no year by month and day") << "date" << "--01-01" << "1990-01-02" << -1;
        QTest::newRow("age: oldest first") << "age" << "1950-01-02" << "2000-01-01" << -1;
        QTest::newRow("age: same day") << "age" << "1950-01-02" << "1950-01-02" << 0;
        // The whole group without a year goes ahead of those with one, even of year 1. Within the
        // group, month and day decide, as the next row shows.
        QTest::newRow("age: no year before any year") << "age" << "--12-31" << "0001-01-01" << -1;
        QTest::newRow("age: no years by month and day") << "age" << "--05-05" << "--01-01" << 1;
        // With the clock at 14 March 2024, the first event is today at 0 days, while the second
        // has just passed and is 364 days away.
        QTest::newRow("days until: today first") << "daysUntil" << "1990-03-14" << "1990-03-13" << -1;
        // Both are 6 days ahead. The missing year must not matter here, as it does when sorting by
        // age.
        QTest::newRow("days until: equal") << "daysUntil" << "1990-03-20" << "--03-20" << 0;
    }

    void comparators()
    {
        QFETCH(QString, comparator);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        ScopedSettings settings;
        // Sorting by days until needs a fixed today; the other two comparators are expected to
        // give the same result on any day.
        ScopedClock clock(QDate(2024, 3, 14));
        const auto x = makeEvent(a);
        const auto y = makeEvent(b);
        auto compare = [&](const QMEvent& p, const QMEvent& q) {
            if (comparator == QLatin1String("date"))
                return p.sortByDate(q);
            if (comparator == QLatin1String("age"))
                return p.sortByAge(q);
            // Whatever is not "date" or "age" lands here, so a new comparator needs a branch of
            // its own above.
            return p.sortByDaysUntil(q);
        };
        QCOMPARE(compare(*x, *y), expected);
        // Swapping the two events must turn the sign around, and equal ones must stay equal.
        // Sorting relies on this.
        QCOMPARE(compare(*y, *x), -expected);
    }

    void flagAndLocationComparators()
    {
        ScopedSettings settings;
        const auto on = makeEvent("2000-01-01", true);
        const auto off = makeEvent("2000-01-01", false);
        // Active events sort after inactive ones, and locked after unlocked, since false is less
        // than true.
        QCOMPARE(on->sortByActive(*off), 1);
        QCOMPARE(off->sortByActive(*on), -1);
        QCOMPARE(on->sortByActive(*on), 0);
        on->setLocked(true);
        QCOMPARE(on->sortByLocked(*off), 1);
        QCOMPARE(off->sortByLocked(*on), -1);
        BareEvent bare; // store location 1 by default, like a list-file birthday
        // The bare event logs a line when asked for its store location. Capturing keeps it out of
        // the test output; its text is checked in missingAccessorsLogAndFallBack().
        LogCapture log;
        QCOMPARE(on->sortByStoreLocation(bare), 0);
    }

    void names_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("phoneticA");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("case is ignored") << "en_US" << "anna" << "" << "ANNA" << 0;
        // Comparing character codes would put the capital B before the small a; the locale's rules
        // put anna first.
        QTest::newRow("lower before upper initial") << "en_US" << "anna" << "" << "Bob" << -1;
        // By their names, Aaron would come before Bob. The phonetic name "Zed" is compared instead
        // and reverses the order.
        QTest::newRow("phonetic name decides") << "en_US" << "Aaron" << "Zed" << "Bob" << 1;
        QTest::newRow("empty phonetic name falls back") << "en_US" << "Aaron" << "" << "Bob" << -1;
        // In German, Ä sorts together with A and so comes before B. In Swedish it is a letter of
        // its own after Z, which the next row tests; the same pair of rules would not fit both.
        QTest::newRow("German umlaut with its vowel") << "de_DE" << "Ärger" << "" << "Berta" << -1;
        QTest::newRow("Swedish Ä after Z") << "sv_SE" << "Ärla" << "" << "Zorro" << 1;
    }

    void names()
    {
        QFETCH(QString, locale);
        QFETCH(QString, a);
        QFETCH(QString, phoneticA);
        QFETCH(QString, b);
        QFETCH(int, expected);
        ScopedSettings settings;
        // The default locale applies to the whole process, so it is chosen before the comparisons
        // and set to C at the end, to keep it from affecting the tests that follow.
        QLocale::setDefault(QLocale(locale));
        const auto x = makeEvent("2000-01-01");
        x->setName(a);
        x->setPhoneticName(phoneticA);
        const auto y = makeEvent("2000-01-01");
        y->setName(b);
        // The phonetic name wins if there is one; otherwise the name itself is used for sorting.
        QCOMPARE(x->sortName(), phoneticA.isEmpty() ? a : phoneticA);
        QCOMPARE(x->sortByName(*y), expected);
        QCOMPARE(y->sortByName(*x), -expected);
        QLocale::setDefault(QLocale::c());
    }

    // An event kind that lacks an accessor still has to work: reading gives a null or default
    // value, setting has no effect beyond the log, and each call writes one line. The list at the
    // end is in the order of the calls, so a new call needs its line at the same place.
    void missingAccessorsLogAndFallBack()
    {
        ScopedSettings settings;
        BareEvent e;
        LogCapture log;
        QVERIFY(e.name().isNull());
        QVERIFY(e.phoneticName().isNull());
        QVERIFY(e.image().isNull());
        QVERIFY(!e.dateComponents());
        e.setDateComponents(DateComponents(2000, 1, 1));
        // Active and unlocked are the defaults of the base class, matching what a birthday from an
        // older dictionary without flags reports.
        QCOMPARE(e.active(), true);
        e.setActive(false);
        QCOMPARE(e.locked(), false);
        e.setLocked(true);
        // The kind and store location fall back to those of a birthday in a list file, which is
        // why the location comparison earlier gives 0.
        QCOMPARE(e.storeLocation(), quint32(ListFileLocation));
        QCOMPARE(e.type(), quint32(BirthdayType));
        QCOMPARE(log.lines(), (QStringList{
                                  QStringLiteral("-name must be implemented in subclasses"),
                                  QStringLiteral("-phoneticName must be implemented in subclasses"),
                                  QStringLiteral("-image must be implemented in subclasses"),
                                  QStringLiteral("-dateComponents must be implemented in subclasses"),
                                  QStringLiteral("-setDateComponents: must be implemented in subclasses"),
                                  QStringLiteral("-active must be implemented in subclasses"),
                                  QStringLiteral("-setActive: must be implemented in subclasses"),
                                  QStringLiteral("-locked must be implemented in subclasses"),
                                  QStringLiteral("-setLocked: must be implemented in subclasses"),
                                  QStringLiteral("-storeLocation must be implemented in subclasses"),
                                  QStringLiteral("-type must be implemented in subclasses"),
                              }));
    }
};

// No window system is needed for these tests, so the program starts a core application.
QTEST_GUILESS_MAIN(TestQMEvent)
#include "tst_qmevent.moc"
