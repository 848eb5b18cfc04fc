/*
 * Checks the values that placeholders such as %D or %W yield for an event, a reference day and a
 * locale, and the names and descriptions the blocks report. The table-driven tests pair a slot
 * ending in _data, which fills typed rows, with the slot of the same name, which Qt Test runs once
 * per row. A row's date string becomes an event through dateFrom, its template goes through expand
 * to the shared manager, and the whole result is compared. The installed localization is global
 * state, so a test installs its locale before expanding anything, and cleanup uninstalls it after
 * each row.
 */
#include "model/birthday.h"
#include "platform/localization.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"
#include "testevent.h"
#include "textblocks/dateblocks.h"
#include "textblocks/eventblocks.h"
#include "textblocks/textblockmanager.h"

#include <QTest>

namespace {

// "1977-05-10", or "--05-10" for a date without year.
DateComponents dateFrom(const QString& text)
{
    // The month sits at offset 2 and the day at offset 5, after the two leading dashes and the one
    // between the numbers, so "--05-10" gives month 5 and day 10. Both parts need two digits.
    if (text.startsWith(QLatin1String("--")))
        return DateComponents(DateComponents::Undefined, text.mid(2, 2).toLongLong(),
                              text.mid(5, 2).toLongLong());
    const QDate d = QDate::fromString(text, Qt::ISODate);
    return DateComponents(d.year(), d.month(), d.day());
}

QString expand(const QString& templateString, const QMEvent& event, const DateComponents& ref,
               const QLocale& locale)
{
    const TextBlockValue v = TextBlockManager::sharedTextBlockManager().processString(
        templateString, event, ref, locale);
    // A result that is not text becomes a marker no row expects, so the comparison fails with a
    // readable message instead of std::get throwing.
    return isText(v) ? std::get<QString>(v) : QStringLiteral("<not text>");
}

} // namespace

class TestTextBlockCatalogue : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so all tests and rows share one store. The leap day test
    // writes to it and removes its key at the end.
    ScopedSettings m_settings;

    // Each row runs in US English and in German.
    static void addRow(const char* name, const QString& date, quint32 type, bool missed,
                       const QDate& ref, const QString& templ, const QString& english,
                       const QString& german)
    {
        // The name is filled into a printf-style format, giving each row a distinct label per
        // locale. Date, type, reference day and template are the same in both rows; only the
        // locale and the expected text differ.
        QTest::addRow("%s, en_US", name)
            << "en_US" << date << type << missed << ref << templ << english;
        QTest::addRow("%s, de_DE", name)
            << "de_DE" << date << type << missed << ref << templ << german;
    }

private Q_SLOTS:
    // Qt Test calls this after every row, not just after every slot, so each row starts without
    // the locale of the one before.
    void cleanup() { Localization::uninstall(); }

    void computesValues_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<bool>("missed");
        QTest::addColumn<QDate>("ref");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");

        // Puts day count, day phrase, age on the reference day, age reached at the occurrence and
        // the turning phrase side by side, so a row shows whether they agree.
        const QString ages = QStringLiteral("%D|%N|%t|%T|%W");
        const QDate may9(2024, 5, 9); // a Thursday
        // On 9 May 2024 the person born on 10 May 1977 is still 46, while the occurrence one day
        // later brings 47. That is why %t and %T differ here.
        addRow("the day before", "1977-05-10", BirthdayType, false, may9, ages,
               "1|tomorrow|46|47|turns 47", "1|morgen|46|47|wird 47");
        // On the day itself the new age already counts: %t moves up to 47 and equals %T.
        addRow("the day itself", "1977-05-10", BirthdayType, false, QDate(2024, 5, 10), ages,
               "0|today|47|47|turns 47", "0|heute|47|47|wird 47");
        addRow("some days ahead", "1977-05-14", BirthdayType, false, may9, ages + "|%A",
               "5|in 5 days|46|47|turns 47|Tuesday", "5|in 5 Tagen|46|47|wird 47|Dienstag");
        // A missed event looks back: the occurrence is 6 May 2024, three days before the reference
        // day, so the count is negative, the phrase is in the past tense and both ages are 47.
        addRow("missed three days ago", "1977-05-06", BirthdayType, true, may9, ages + "|%a",
               "-3|3 days ago|47|47|turned 47|Mon", "-3|vor 3 Tagen|47|47|wurde 47|Mo.");
        addRow("missed yesterday", "1977-05-08", BirthdayType, true, may9, "%N|%D|%A",
               "yesterday|-1|Wednesday", "gestern|-1|Mittwoch");
        // A missed event never falls on the reference day itself, so it goes back to 9 May 2023.
        // The span contains 29 February 2024, which makes it 366 days and not 365.
        addRow("missed on the same day last year", "1977-05-09", BirthdayType, true, may9,
               "%D|%N|%T|%a", "-366|366 days ago|47|Tue", "-366|vor 366 Tagen|47|Di.");
        // Without a year the two ages show "?", while %W, %y and %Y expand to empty text, hence
        // the four bars in a row. Everything that needs only day and month still works.
        addRow("no year", "--05-10", BirthdayType, false, may9, "%t|%T|%W|%y|%Y|%D|%N|%a|%e.%m.",
               "?|?||||1|tomorrow|Fri|10.05.", "?|?||||1|morgen|Fr.|10.05.");
        addRow("anniversary two weeks ahead", "1999-05-23", AnniversaryType, false, may9,
               "%W|%T|%t", "25 years|25|24", "25 Jahre|25|24");
        // One year takes the singular in both languages.
        addRow("first anniversary", "2023-05-23", AnniversaryType, false, may9, "%W", "1 year",
               "1 Jahr");
        // The anniversary phrase has no tense, so a missed one reads like a coming one, unlike
        // "turns" and "turned" for birthdays.
        addRow("missed anniversary", "1999-05-06", AnniversaryType, true, may9, "%W|%T",
               "25 years|25", "25 Jahre|25");
        // %e and %M are unpadded, %d and %m padded to two digits. German März is the same in short
        // and long form, without a period, whereas Feb. in the next row has one.
        addRow("day 5 month 3", "2005-03-05", BirthdayType, false, may9, "%e|%d|%M|%m|%b|%B",
               "5|05|3|03|Mar|March", "5|05|3|03|März|März");
        addRow("abbreviated month", "1990-02-01", BirthdayType, false, may9, "%b %B",
               "Feb February", "Feb. Februar");
        addRow("year 2005", "2005-03-05", BirthdayType, false, may9, "%y|%Y", "05|2005", "05|2005");
        // %y keeps just the last two digits, so 1905 and 2005 both give "05" and only %Y tells
        // them apart.
        addRow("year 1905", "1905-12-31", BirthdayType, false, may9, "%y|%Y|%d.%m.",
               "05|1905|31.12.", "05|1905|31.12.");
        // A Friday reference day, the occurrence ten days later: k = 6 + 10 - 1 = 15, Monday.
        addRow("Friday plus ten days", "1980-05-20", BirthdayType, false, QDate(2024, 5, 10),
               "%a|%A|%D", "Mon|Monday|10", "Mo.|Montag|10");
        // The occurrence is 2 January 2025, so the age is 2025 - 1960 = 65. Counting with the
        // reference day's year would give 64.
        addRow("over the new year", "1960-01-02", BirthdayType, false, QDate(2024, 12, 30),
               "%D|%a|%T", "3|Thu|65", "3|Do.|65");
    }

    void computesValues()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(quint32, type);
        QFETCH(bool, missed);
        QFETCH(QDate, ref);
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        // Has to come before the QLocale() passed to expand below: the German rows expect German
        // weekday and month names from that default locale.
        Localization::install(QLocale(locale));
        const auto event = TestEvent::create(QStringLiteral("Ann"), dateFrom(date), type, missed);
        QCOMPARE(expand(templ, *event, referenceDay(ref.year(), ref.month(), ref.day()), QLocale()),
                 expected);
    }

    // 29 February in a common year: the stored day and month stay, the weekday is that of the
    // day the occurrence moves to.
    void leapDayInACommonYear_data()
    {
        // Chooses the day that stands in for 29 February in a common year: true means 28 February,
        // false 1 March.
        QTest::addColumn<bool>("februarian");
        QTest::addColumn<QDate>("ref");
        QTest::addColumn<bool>("missed");
        QTest::addColumn<QString>("expected");
        // From 20 February 2023 to 1 March is 9 days, and to 28 February, in the next row, 8. The
        // age is 2023 - 1996 = 27 either way.
        QTest::newRow("1 March 2023")
            << false << QDate(2023, 2, 20) << false << "29/02|Wed|9|turns 27|27";
        QTest::newRow("28 February 2023")
            << true << QDate(2023, 2, 20) << false << "29/02|Tue|8|turns 27|27";
        // In a leap year the date exists, so the setting has no part in it: 20 to 29 February is 9
        // days.
        QTest::newRow("leap year 2024")
            << false << QDate(2024, 2, 20) << false << "29/02|Thu|9|turns 28|28";
        // Looking back from 4 March 2023, 1 March is 3 days ago and 28 February, in the next row,
        // 4.
        QTest::newRow("missed, was 1 March 2023")
            << false << QDate(2023, 3, 4) << true << "29/02|Wed|-3|turned 27|27";
        QTest::newRow("missed, was 28 February 2023")
            << true << QDate(2023, 3, 4) << true << "29/02|Tue|-4|turned 27|27";
    }

    void leapDayInACommonYear()
    {
        QFETCH(bool, februarian);
        QFETCH(QDate, ref);
        QFETCH(bool, missed);
        QFETCH(QString, expected);
        Localization::install(QLocale(QStringLiteral("en_US")));
        // Each row writes the key before the settings are taken from the store, so no row depends
        // on what an earlier one left behind.
        m_settings.store().setBool(februarian, Keys::Februarian);
        // As a store over these settings lends them.
        const EventSettings eventSettings = EventSettings::of(m_settings.store());
        const auto event = Birthday::birthdayWithName(QStringLiteral("Leap"),
                                                      DateComponents(1996, 2, 29), true, false);
        // The event is given a pointer to a local object. That object is declared before the
        // event, so it is destroyed after the local handle to the event.
        event->setEventSettings(&eventSettings);
        event->setMissed(missed);
        QCOMPARE(expand("%d/%m|%a|%D|%W|%T", *event,
                        referenceDay(ref.year(), ref.month(), ref.day()), QLocale()),
                 expected);
        m_settings.store().removeObject(Keys::Februarian);
    }

    void thePictureOfAListFileBirthdayIsNothing()
    {
        const auto event = Birthday::birthdayWithName(QStringLiteral("Ann"),
                                                      DateComponents(1977, 5, 10), true, false);
        // The value class belongs to the block and stays Image even when an event has no picture
        // to give; the missing picture shows only in the value, which is then nothing.
        const AddressBookImageTextBlock block;
        QCOMPARE(block.valueClass(), ValueClass::Image);
        QVERIFY(isNothing(block.valueForObject(*event, referenceDay(2024, 5, 9), QLocale())));
    }

    void namesComeFromTheGivenLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortWeekdays");
        QTest::addColumn<QString>("months");
        QTest::newRow("en_US") << "en_US"
                               << "Sun Mon Tue Wed Thu Fri Sat"
                               << "January February March April May June July August "
                                  "September October November December";
        QTest::newRow("de_DE") << "de_DE"
                               << "So. Mo. Di. Mi. Do. Fr. Sa."
                               << "Januar Februar März April Mai Juni Juli August September "
                                  "Oktober November Dezember";
    }

    void namesComeFromTheGivenLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortWeekdays);
        QFETCH(QString, months);
        const QLocale l(locale);
        // Joining the list checks its order as well as its content: weekdays start with Sunday,
        // whatever day the locale's week begins on. The locale is passed in directly, so nothing
        // is installed here.
        QCOMPARE(AbbreviatedWeekDay::abbreviatedWeekDayNameArrayForLocale(l).join(u' '),
                 shortWeekdays);
        QCOMPARE(FullMonth::fullMonthNameArrayForLocale(l).join(u' '), months);
        QCOMPARE(FullWeekDay::fullWeekDayNameArrayForLocale(l).size(), 7);
        QCOMPARE(AbbreviatedMonth::shortMonthNameArrayForLocale(l).size(), 12);
    }

    // Values follow the locale passed in; the four name tokens follow the current locale.
    void nameTokensFollowTheCurrentLocale()
    {
        Localization::install(QLocale(QStringLiteral("de_DE")));
        const auto event = TestEvent::create(QStringLiteral("Ann"), DateComponents(1977, 5, 10));
        QCOMPARE(
            expand("%a %B", *event, referenceDay(2024, 5, 9), QLocale(QStringLiteral("en_US"))),
            QStringLiteral("Fri May"));
        // The weekday and month tokens are samples, a Tuesday and a February, and do not depend on
        // any event.
        QCOMPARE(AbbreviatedWeekDay().shortDescription(), QStringLiteral("Di."));
        QCOMPARE(FullWeekDay().shortDescription(), QStringLiteral("Dienstag"));
        QCOMPARE(AbbreviatedMonth().shortDescription(), QStringLiteral("Feb."));
        QCOMPARE(FullMonth().shortDescription(), QStringLiteral("Februar"));
        // Replaces the German localization without an uninstall in between. The descriptions asked
        // for next must already be English.
        Localization::install(QLocale(QStringLiteral("en_US")));
        QCOMPARE(AbbreviatedWeekDay().shortDescription(), QStringLiteral("Tue"));
        QCOMPARE(FullMonth().shortDescription(), QStringLiteral("February"));
    }

    // No description, and no text around a number, may show a raw key.
    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("fr_FR, no table of its own") << "fr_FR";
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, locale);
        Localization::install(QLocale(locale));
        QSet<QString> tokens;
        for (const TextBlock* b : TextBlockManager::sharedTextBlockManager().textBlocks()) {
            for (const QString& text : {b->blockDescription(), b->shortDescription()}) {
                QVERIFY2(!text.isEmpty(), qPrintable(b->identifier()));
                // Raw keys look like "Name (Textblock) <short>", so an angle bracket or the word
                // "Textblock" in a description betrays a missing translation.
                QVERIFY2(!text.contains(u'<') && !text.contains(u'>') &&
                             !text.contains(QLatin1String("Textblock")),
                         qPrintable(text));
            }
            tokens.insert(b->shortDescription());
        }
        // A set drops duplicates, so 17 entries mean that no two blocks share a token. Reading
        // tokens back into placeholders depends on that.
        QCOMPARE(tokens.size(), 17);

        const auto event = TestEvent::create(QStringLiteral("Ann"), DateComponents(1977, 5, 20));
        const auto anniversary = TestEvent::create(QStringLiteral("Wedding"),
                                                   DateComponents(2010, 5, 20), AnniversaryType);
        const DateComponents ref = referenceDay(2024, 5, 9);
        QStringList values;
        // The unmissed pass comes first, which makes values.at(0) the coming birthday. The missed
        // pass covers the past-tense texts.
        for (bool missed : {false, true}) {
            event->setMissed(missed);
            anniversary->setMissed(missed);
            values << expand("%N %W", *event, ref, QLocale())
                   << expand("%W", *anniversary, ref, QLocale());
        }
        for (const QString& v : values)
            QVERIFY2(!v.contains(u'<') && !v.contains(u'>'), qPrintable(v));
        // From 9 to 20 May is 11 days. The French row expects the English text, since that is what
        // a locale without its own table falls back to.
        QCOMPARE(values.at(0), locale == QLatin1String("de_DE")
                                   ? QStringLiteral("in 11 Tagen wird 47")
                                   : QStringLiteral("in 11 days turns 47"));
    }
};

QTEST_GUILESS_MAIN(TestTextBlockCatalogue)
#include "tst_textblockcatalogue.moc"
