// The birthdate formatter and the list helpers: the locale's patterns, round trips through text
// in zones far from GMT, reading with and without a year, and what is refused.

#include "model/arrayhelpers.h"
#include "listwindow/birthdateformatter.h"
#include "model/birthday.h"
#include "platform/gregorian.h"
#include "testenvironment.h"

#include <QTest>
#include <ctime>
#include <unicode/timezone.h>

namespace {

// Puts the whole process, the date library included, into a zone while it lives.
class ScopedProcessZone
{
public:
    // Both settings are saved in the initialiser list, before the body changes either.
    // createDefault returns a copy that the caller owns, so a later adoptDefault cannot free it.
    explicit ScopedProcessZone(const QByteArray& zone)
        : m_previous(qgetenv("TZ")), m_icuPrevious(icu::TimeZone::createDefault())
    {
        qputenv("TZ", zone);
        // The C library is told to read TZ again; changing the variable alone is not a reliable
        // way to move its local time.
        tzset();
        // ICU keeps a default zone of its own and would not notice a new TZ once it has one.
        // adoptDefault takes ownership of the created zone, so nothing here deletes it.
        icu::TimeZone::adoptDefault(
            icu::TimeZone::createTimeZone(icu::UnicodeString(zone.constData(), -1, US_INV)));
    }
    ~ScopedProcessZone()
    {
        qputenv("TZ", m_previous);
        tzset();
        // Ownership of the saved zone passes to ICU here, which is why the class never deletes it.
        icu::TimeZone::adoptDefault(m_icuPrevious);
    }

private:
    QByteArray m_previous;
    icu::TimeZone* m_icuPrevious;
};

// The calendar matters: the formatter shows a question mark for components without one. A year of
// DateComponents::Undefined passes straight through and leaves a day and month alone.
DateComponents gmtDate(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian(gmtTimeZone()));
}

} // namespace

class TestBirthdateFormatter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void patternsOfTheLocale_data();
    void patternsOfTheLocale();
    void roundTripOfEveryDayOfALeapYear_data();
    void roundTripOfEveryDayOfALeapYear();
    void readsWithAndWithoutYear_data();
    void readsWithAndWithoutYear();
    void showsQuestionMarkForWhatIsNoDate();
    void currentLocaleWhenNoneSet();
    void reversedArray();
    void newItemComparedToArray();
};

void TestBirthdateFormatter::patternsOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("withYear");
    QTest::addColumn<QString>("withoutYear");
    // What 3 May 1977 must give. Day and month are different single digits, so a swapped order or
    // a lost leading zero shows up: 05/03/1977 in en_US is 03/05/1977 in en_GB.
    QTest::addColumn<QString>("shown");
    QTest::newRow("en_US") << "en_US"
                           << "MM/dd/yyyy"
                           << "MM/dd"
                           << "05/03/1977";
    // The dot after the month stays when the year goes, while the locales with slashes drop the
    // separator next to the year.
    QTest::newRow("de_DE") << "de_DE"
                           << "dd.MM.yyyy"
                           << "dd.MM."
                           << "03.05.1977";
    QTest::newRow("en_GB") << "en_GB"
                           << "dd/MM/yyyy"
                           << "dd/MM"
                           << "03/05/1977";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "yyyy/MM/dd"
                           << "MM/dd"
                           << "1977/05/03";
}

void TestBirthdateFormatter::patternsOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, withYear);
    QFETCH(QString, withoutYear);
    QFETCH(QString, shown);
    const BirthdateFormatter formatter{QLocale(locale)};
    QCOMPARE(formatter.formatWithYear(), withYear);
    QCOMPARE(formatter.formatWithoutYear(), withoutYear);
    QCOMPARE(formatter.stringForDateComponents(gmtDate(1977, 5, 3)), shown);
}

void TestBirthdateFormatter::roundTripOfEveryDayOfALeapYear_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("zone");
    for (const char* locale : {"en_US", "de_DE", "en_GB", "ja_JP"}) {
        // The two Pacific zones lie 14 hours ahead of UTC and 11 hours behind it. A date taken
        // through local time instead of GMT would land on the neighbouring day in one of them.
        for (const char* zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago"})
            QTest::addRow("%s %s", locale, zone) << QString::fromLatin1(locale) << QByteArray(zone);
    }
}

void TestBirthdateFormatter::roundTripOfEveryDayOfALeapYear()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, zone);
    // Set before the formatter is made and, being declared first, undone only after the formatter
    // is gone.
    const ScopedProcessZone processZone(zone);
    const BirthdateFormatter formatter{QLocale(locale)};
    const qint64 first = Gregorian::dayNumber(2024, 1, 1);
    // 2024 has 366 days, so the last number in the loop is 31 December.
    for (qint64 n = first; n < first + 366; ++n) {
        const Gregorian::Date d = Gregorian::dateOfDayNumber(n);
        // With a year, and the same day and month without one (29 February too).
        for (const qint64 year : {d.year, DateComponents::Undefined}) {
            const DateComponents date = gmtDate(year, d.month, d.day);
            const QString text = formatter.stringForDateComponents(date);
            DateComponents read;
            QString error;
            // A failure leaves the function at the first bad day. The row's name gives only locale
            // and zone, so the message adds the date and its text.
            QVERIFY2(formatter.getObjectValue(&read, text, &error),
                     qPrintable(date.toString() + QLatin1String(" -> ") + text));
            // For the round without a year this is Undefined on both sides: reading must not fill
            // in a year of its own.
            QCOMPARE(read.year, date.year);
            QCOMPARE(read.month, date.month);
            QCOMPARE(read.day, date.day);
            QVERIFY(read.calendar && read.calendar->isGregorian());
        }
    }
}

void TestBirthdateFormatter::readsWithAndWithoutYear_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    // The expected date as toString writes it, with a leading "--" when there is no year. It stays
    // empty for refused texts, where it is not compared.
    QTest::addColumn<QString>("date");
    QTest::newRow("full date") << "en_US"
                               << "12/24/1980" << true << "1980-12-24";
    QTest::newRow("single digits") << "en_US"
                                   << "1/2/1985" << true << "1985-01-02";
    QTest::newRow("blanks around") << "de_DE"
                                   << "  24.12.1980 " << true << "1980-12-24";
    QTest::newRow("day and month") << "de_DE"
                                   << "24.12." << true << "--12-24";
    // With no year to check against, 29 February has to count as a real day.
    QTest::newRow("29 February alone") << "en_GB"
                                       << "29/02" << true << "--02-29";
    QTest::newRow("two-digit year is a past one") << "de_DE"
                                                  << "03.05.77" << true << "1977-05-03";
    // In en_US the first number is the month, so 13 is refused and not taken for a day by swapping
    // the two.
    QTest::newRow("month 13") << "en_US"
                              << "13/01/1980" << false << "";
    // April ends on the 30th; the date must not roll over to 1 May.
    QTest::newRow("31 April") << "de_DE"
                              << "31.04.1980" << false << "";
    QTest::newRow("words") << "en_US"
                           << "tomorrow" << false << "";
    // A valid date at the start is not enough, the whole text has to fit. Only blanks around it
    // are forgiven.
    QTest::newRow("trailing rubbish") << "en_US"
                                      << "12/24/1980x" << false << "";
    QTest::newRow("empty") << "en_US"
                           << "" << false << "";
}

void TestBirthdateFormatter::readsWithAndWithoutYear()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QString, date);
    const BirthdateFormatter formatter{QLocale(locale)};
    // 1 January 1900 is the result of no row, so any write to the value on a refused text would be
    // noticed.
    const DateComponents untouched = gmtDate(1900, 1, 1);
    DateComponents value = untouched;
    QString error;
    QCOMPARE(formatter.getObjectValue(&value, text, &error), read);
    if (read) {
        QCOMPARE(value.toString(), date);
        QVERIFY(error.isEmpty());
    } else {
        QCOMPARE(value, untouched);
        QCOMPARE(error, QStringLiteral("Could not create date"));
    }
}

void TestBirthdateFormatter::showsQuestionMarkForWhatIsNoDate()
{
    const BirthdateFormatter formatter{QLocale(QStringLiteral("en_US"))};
    LogCapture log;
    // A value of another type and an empty variant both give the question mark without a log line;
    // a text is not parsed, even when it looks like a date.
    QCOMPARE(formatter.stringForObjectValue(QStringLiteral("1977-05-03")), QStringLiteral("?"));
    QCOMPARE(formatter.stringForObjectValue(QVariant()), QStringLiteral("?"));
    QCOMPARE(formatter.stringForObjectValue(QVariant::fromValue(gmtDate(1977, 5, 3))),
             QStringLiteral("05/03/1977"));
    // This has to come before the next call, which is the one expected to log.
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(formatter.stringForObjectValue(QVariant::fromValue(DateComponents(1977, 5, 3))),
             QStringLiteral("?"));
    QVERIFY(log.contains(QStringLiteral("No calendar set in the provided date components.")));
}

void TestBirthdateFormatter::currentLocaleWhenNoneSet()
{
    // A default-made QLocale is the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const BirthdateFormatter formatter;
    // Put back before the comparisons, because a failing QCOMPARE returns at once and would leave
    // German set for the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(formatter.formatWithYear(), QStringLiteral("dd.MM.yyyy"));
    // The pattern stays the one found at construction, while locale() answers with the default of
    // the moment.
    QCOMPARE(formatter.locale(), previous);
}

void TestBirthdateFormatter::reversedArray()
{
    const QList<int> list{1, 2, 3};
    // The leading colons are needed: inside the class the plain name means this test method, which
    // hides the free function.
    QCOMPARE(::reversedArray(list), (QList<int>{3, 2, 1}));
    QCOMPARE(list, (QList<int>{1, 2, 3}));
    QVERIFY(::reversedArray(QList<int>{}).isEmpty());
}

void TestBirthdateFormatter::newItemComparedToArray()
{
    // True only when the first list holds an item that the second lacks. Order and items gone from
    // the first list do not count; in the last case of the four it is the 4 that makes it true.
    QVERIFY(!::newItemComparedToArray(QList<int>{}, QList<int>{1}));
    QVERIFY(!::newItemComparedToArray(QList<int>{1, 2}, QList<int>{2, 1}));
    QVERIFY(!::newItemComparedToArray(QList<int>{2}, QList<int>{1, 2, 3}));
    QVERIFY(::newItemComparedToArray(QList<int>{1, 4}, QList<int>{1, 2, 3}));

    ScopedSettings settings;
    const QMEventPtr a = Birthday::emptyBirthday();
    const QMEventPtr b = Birthday::emptyBirthday();
    // Two list-file birthdays with the same values are still two records.
    QVERIFY(::newItemComparedToArray(QMEventList{a, b}, QMEventList{a}));
    // The same object is found although another one with equal values stands before it.
    QVERIFY(!::newItemComparedToArray(QMEventList{a}, QMEventList{b, a}));
}

QTEST_GUILESS_MAIN(TestBirthdateFormatter)
#include "tst_birthdateformatter.moc"
