/*
 * Compares Gregorian's day arithmetic with QDate, day by day over nine centuries and then at
 * components outside their usual range. Day numbers count from 1 January 1970 as day 0, so Julian
 * day counts are shifted by that date's own before comparing. The remaining tests cover the limits
 * of 64-bit input, where results must stay ordered, and the leap year rule, also for year 0 and
 * below.
 */
#include "platform/gregorian.h"

#include <QDate>
#include <QTest>

class TestGregorian : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayNumbersAgreeWithQDateOverCenturies()
    {
        // Every day from 1582 to 2500 against Qt's own Julian day count.
        const qint64 offset = QDate(1970, 1, 1).toJulianDay();
        // QDate applies the Gregorian rules before October 1582 too, so both sides must agree from
        // January on. QFAIL returns, so the first wrong day ends the run.
        for (QDate d(1582, 1, 1); d.year() <= 2500; d = d.addDays(1)) {
            const qint64 n = Gregorian::dayNumber(d.year(), d.month(), d.day());
            if (n != d.toJulianDay() - offset)
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
            const Gregorian::Date back = Gregorian::dateOfDayNumber(n);
            if (back.year != d.year() || back.month != d.month() || back.day != d.day())
                QFAIL(qPrintable(QStringLiteral("inverse of ") + d.toString(Qt::ISODate)));
            // QDate counts Monday as 1 to Sunday as 7; the remainder makes Sunday 0 and leaves the
            // others, which is the numbering weekday must give.
            if (Gregorian::weekday(n) != d.dayOfWeek() % 7)
                QFAIL(qPrintable(QStringLiteral("weekday of ") + d.toString(Qt::ISODate)));
        }
    }

    void outOfRangeComponentsRollOver_data()
    {
        QTest::addColumn<qint64>("year");
        QTest::addColumn<qint64>("month");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31 February 2023") << qint64(2023) << qint64(2) << qint64(31) << QDate(2023, 3, 3);
        QTest::newRow("31 February 2024") << qint64(2024) << qint64(2) << qint64(31) << QDate(2024, 3, 2);
        QTest::newRow("day 0") << qint64(2024) << qint64(3) << qint64(0) << QDate(2024, 2, 29);
        // January to March 2023 have 31 + 28 + 31 = 90 days, which leaves 9 April.
        QTest::newRow("day 99") << qint64(2023) << qint64(1) << qint64(99) << QDate(2023, 4, 9);
        QTest::newRow("month 0") << qint64(2024) << qint64(0) << qint64(15) << QDate(2023, 12, 15);
        QTest::newRow("month 13") << qint64(2024) << qint64(13) << qint64(1) << QDate(2025, 1, 1);
        // Month 99 lies 98 months after January 2000: 8 years and 2 months, so March 2008.
        QTest::newRow("month 99") << qint64(2000) << qint64(99) << qint64(1) << QDate(2008, 3, 1);
        QTest::newRow("month -1") << qint64(2000) << qint64(-1) << qint64(1) << QDate(1999, 11, 1);
    }

    void outOfRangeComponentsRollOver()
    {
        QFETCH(qint64, year);
        QFETCH(qint64, month);
        QFETCH(qint64, day);
        QFETCH(QDate, expected);
        QCOMPARE(Gregorian::dayNumber(year, month, day),
                 expected.toJulianDay() - QDate(1970, 1, 1).toJulianDay());
    }

    void extremeComponentsStayDefined()
    {
        // Clamped, so nothing overflows (the sanitizer would say so) and the order is kept.
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QVERIFY(Gregorian::dayNumber(max, max, max) > Gregorian::dayNumber(3000, 1, 1));
        QVERIFY(Gregorian::dayNumber(min, min, min) < Gregorian::dayNumber(-3000, 1, 1));
        QCOMPARE(Gregorian::wrappingAdd(max, 1), min);
        // 2024 - max still fits into 64 bits, so the expected value can be computed with plain
        // arithmetic.
        QCOMPARE(Gregorian::wrappingSub(2024, max), 2024 - max);
    }

    void leapYears()
    {
        QVERIFY(Gregorian::isLeapYear(2024));
        QVERIFY(Gregorian::isLeapYear(2000));
        QVERIFY(!Gregorian::isLeapYear(1900));
        QVERIFY(!Gregorian::isLeapYear(2023));
        QVERIFY(Gregorian::isLeapYear(0));
        QVERIFY(Gregorian::isLeapYear(-4));
        // The remainder of a negative number is negative or zero in C++: -4 % 4 is 0, but -1 % 4
        // is -1.
        QVERIFY(!Gregorian::isLeapYear(-1));
    }
};

QTEST_GUILESS_MAIN(TestGregorian)
#include "tst_gregorian.moc"
