/*
 * Holds the table of text blocks and the functions that compute their values. A CatalogueTextBlock
 * refers to one row and forwards to it: valueForObject calls the row's function, while the
 * descriptions are translated from the row's source texts or taken from the locale's names. The
 * value functions fall into two groups: those that depend on the reference day (distance, age,
 * weekday) and those that read only the event (name, day, month, year, picture). Rows are found by
 * position, so the table and TextBlockId must keep the same order.
 */
#include "textblocks/textblockcatalogue.h"

#include "model/qmevent.h"
#include "platform/gregorian.h"
#include "textblocks/blocktexts.h"
#include "textblocks/dateblocks.h"
#include "textblocks/eventblocks.h"
#include "textblocks/localenames.h"

#include <QCoreApplication>

using BlockTexts::affix;
using BlockTexts::joined;
using BlockTexts::pluralAffix;
using LocaleNames::Width;

namespace {

DateComponents storedDate(const QMEvent& event)
{
    // An event without date components gives a default DateComponents, so callers can read a field
    // without testing the optional.
    return event.dateComponents().value_or(DateComponents());
}

// A component the event does not have shows as empty text.
QString plain(qint64 value)
{
    return value == DateComponents::Undefined ? QString(QLatin1String("")) : QString::number(value);
}

QString twoDigits(qint64 value)
{
    // Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12". The marker for a
    // missing component is tested first because it would otherwise be printed as a number.
    return value == DateComponents::Undefined ? QString(QLatin1String(""))
                                              : QString::asprintf("%02lld", qlonglong(value));
}

// Entry (month - 1); a month out of range, which only a damaged date has, names nothing.
QString monthEntry(const QStringList& names, qint64 month)
{
    // The range test has to come first, as QStringList::at requires a valid index. Month 2 reads
    // entry 1, February.
    if (month < 1 || month > names.size())
        return QString(QLatin1String(""));
    return names.at(month - 1);
}

TextBlockValue name(const QMEvent& event, const DateComponents&, const QLocale&)
{
    QString name = event.name();
    if (name.isNull())
        return {};
    return name;
}

TextBlockValue daysUntil(const QMEvent& event, const DateComponents& ref, const QLocale&)
{
    const qint64 days = event.missed() ? -event.daysSinceFrom(ref) : event.daysUntilFrom(ref);
    return QString::number(days);
}

// The fixed texts of "%N", looked up once for every table installed: the block runs for each
// row of an announcement, and its texts are the same in all of them.
struct InNDaysTexts
{
    // 0 means not filled yet, so the first fill relies on the current generation being something
    // other than 0.
    quint64 generation = 0;
    QString yesterday, today, tomorrow;
    QString agoPrefix, agoPostfix, inPrefix, inPostfix;
};

// Returns one shared set of texts and refills it in place when the translations' generation has
// changed, so a language switch shows on the next call.
const InNDaysTexts& inNDaysTexts()
{
    static constexpr const char* context = "InNDaysTextBlock";
    static InNDaysTexts texts;
    const quint64 generation = Localization::translationsGeneration();
    if (texts.generation != generation) {
        texts.yesterday = Localization::cachedTranslate(context, "yesterday");
        texts.today = Localization::cachedTranslate(context, "today");
        texts.tomorrow = Localization::cachedTranslate(context, "tomorrow");
        texts.agoPrefix = affix(context, "<N days ago prefix>");
        texts.agoPostfix = affix(context, "<N days ago postfix>");
        texts.inPrefix = affix(context, "<in N days prefix>");
        texts.inPostfix = affix(context, "<in N days postfix>");
        // Recorded last, so the set counts as current only after all seven texts have been
        // replaced.
        texts.generation = generation;
    }
    return texts;
}

TextBlockValue inNDays(const QMEvent& event, const DateComponents& ref, const QLocale&)
{
    const InNDaysTexts& texts = inNDaysTexts();
    // The missed flag is looked at before any counting, because it decides which of the two
    // distances applies. A missed event never reads "today": a count of 0 would take the numbered
    // form.
    if (event.missed()) {
        const qint64 since = event.daysSinceFrom(ref);
        if (since == 1)
            return texts.yesterday;
        return joined(texts.agoPrefix, since, texts.agoPostfix);
    }
    const qint64 until = event.daysUntilFrom(ref);
    if (until == 0)
        return texts.today;
    if (until == 1)
        return texts.tomorrow;
    return joined(texts.inPrefix, until, texts.inPostfix);
}

TextBlockValue turnsN(const QMEvent& event, const DateComponents& ref, const QLocale&)
{
    static constexpr const char* context = "TurnsNTextBlock";
    if (event.noYear())
        return QString(QLatin1String(""));
    const bool anniversary = event.type() == AnniversaryType;
    const qint64 n = AgeOnAnnouncedDay::announcedAge(event, ref);
    const char* prefix;
    const char* postfix;
    // The flag chooses the tense and the event type the wording; prefix and postfix have to be
    // chosen together, or the phrase around the number would mix two forms.
    if (event.missed()) {
        prefix = anniversary ? "<turned N prefix (anniversary)>" : "<turned N prefix>";
        postfix = anniversary ? "<turned N postfix (anniversary)>" : "<turned N postfix>";
    } else {
        prefix = anniversary ? "<turns N prefix (anniversary)>" : "<turns N prefix>";
        postfix = anniversary ? "<turns N postfix (anniversary)>" : "<turns N postfix>";
    }
    // The anniversary forms read as a number of years, which has a singular.
    const QString after = anniversary ? pluralAffix(context, postfix, n) : affix(context, postfix);
    return joined(affix(context, prefix), n, after);
}

TextBlockValue ageToday(const QMEvent& event, const DateComponents& ref, const QLocale&)
{
    if (event.noYear())
        return QStringLiteral("?");
    return QString::number(event.ageAt(ref));
}

TextBlockValue ageOnAnnouncedDay(const QMEvent& event, const DateComponents& ref, const QLocale&)
{
    if (event.noYear())
        return QStringLiteral("?");
    return QString::number(AgeOnAnnouncedDay::announcedAge(event, ref));
}

TextBlockValue abbreviatedWeekDay(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale)
{
    // The index is 0 for Sunday, which matches the order of weekdayNames. It is the weekday of the
    // announced occurrence, not of the original date.
    return LocaleNames::weekdayNames(locale, Width::Abbreviated)
        .value(announcedWeekdayIndex(event, ref));
}

TextBlockValue fullWeekDay(const QMEvent& event, const DateComponents& ref, const QLocale& locale)
{
    return LocaleNames::weekdayNames(locale, Width::Full).value(announcedWeekdayIndex(event, ref));
}

TextBlockValue dayOfMonth(const QMEvent& event, const DateComponents&, const QLocale&)
{
    // Read from the stored date alone; the reference day plays no part, unlike in the weekday
    // blocks.
    return plain(storedDate(event).day);
}

TextBlockValue dayOfMonthLeadingZero(const QMEvent& event, const DateComponents&, const QLocale&)
{
    return twoDigits(storedDate(event).day);
}

TextBlockValue month(const QMEvent& event, const DateComponents&, const QLocale&)
{
    return plain(storedDate(event).month);
}

TextBlockValue monthLeadingZero(const QMEvent& event, const DateComponents&, const QLocale&)
{
    return twoDigits(storedDate(event).month);
}

TextBlockValue abbreviatedMonth(const QMEvent& event, const DateComponents&, const QLocale& locale)
{
    return monthEntry(LocaleNames::monthNames(locale, Width::Abbreviated), storedDate(event).month);
}

TextBlockValue fullMonth(const QMEvent& event, const DateComponents&, const QLocale& locale)
{
    return monthEntry(LocaleNames::monthNames(locale, Width::Full), storedDate(event).month);
}

TextBlockValue yearWithoutCentury(const QMEvent& event, const DateComponents&, const QLocale&)
{
    const qint64 year = storedDate(event).year;
    // Tested before the remainder is taken, because afterwards twoDigits could no longer recognise
    // the marker. For real years, 1977 gives 77 and 2005 gives 5, padded to "05".
    if (year == DateComponents::Undefined)
        return QString(QLatin1String(""));
    return twoDigits(year % 100);
}

TextBlockValue yearWithCentury(const QMEvent& event, const DateComponents&, const QLocale&)
{
    return plain(storedDate(event).year);
}

// Nothing when there is no picture, which makes a template holding it yield nothing.
TextBlockValue addressBookImage(const QMEvent& event, const DateComponents&, const QLocale&)
{
    Picture picture = event.image();
    if (picture.isNull())
        return {};
    return picture;
}

// The tokens of the four name blocks are the current locale's Tuesday and February.
QString tuesdayAbbreviated()
{
    // Entry 2 is Tuesday in a list that starts with Sunday at 0. QLocale() is the application's
    // default locale at the time of the call, so the token follows a change of it.
    return LocaleNames::weekdayNames(QLocale(), Width::Abbreviated).value(2);
}
QString tuesday()
{
    return LocaleNames::weekdayNames(QLocale(), Width::Full).value(2);
}
QString februaryAbbreviated()
{
    // Entry 1 is February, as January is entry 0.
    return LocaleNames::monthNames(QLocale(), Width::Abbreviated).value(1);
}
QString february()
{
    return LocaleNames::monthNames(QLocale(), Width::Full).value(1);
}

constexpr ValueClass Text = ValueClass::Text;

// QT_TRANSLATE_NOOP marks each text for the translation tables under its block's context.
const TextBlockEntry catalogue[] = {
    {"NameTextBlock", "%n", QT_TRANSLATE_NOOP("NameTextBlock", "Name (Textblock)"),
     QT_TRANSLATE_NOOP("NameTextBlock", "Name (Textblock) <short>"), nullptr, Text, name},
    {"DaysUntilTextBlock", "%D",
     QT_TRANSLATE_NOOP("DaysUntilTextBlock", "Number of days until birthday"),
     QT_TRANSLATE_NOOP("DaysUntilTextBlock", "days until"), nullptr, Text, daysUntil},
    {"InNDaysTextBlock", "%N", QT_TRANSLATE_NOOP("InNDaysTextBlock", "Today/Tomorrow/in N days"),
     QT_TRANSLATE_NOOP("InNDaysTextBlock", "in 3 days"), nullptr, Text, inNDays},
    {"TurnsNTextBlock", "%W", QT_TRANSLATE_NOOP("TurnsNTextBlock", "Age ('turns N')"),
     QT_TRANSLATE_NOOP("TurnsNTextBlock", "turns 21"), nullptr, Text, turnsN},
    {"AgeToday", "%t", QT_TRANSLATE_NOOP("AgeToday", "Age as of today"),
     QT_TRANSLATE_NOOP("AgeToday", "Age today"), nullptr, Text, ageToday},
    {"AgeOnAnnouncedDay", "%T", QT_TRANSLATE_NOOP("AgeOnAnnouncedDay", "Age on announced birthday"),
     QT_TRANSLATE_NOOP("AgeOnAnnouncedDay", "Age on birthday"), nullptr, Text, ageOnAnnouncedDay},
    {"AbbreviatedWeekDay", "%a",
     QT_TRANSLATE_NOOP("AbbreviatedWeekDay", "Abbreviated weekday name of birthday"), nullptr,
     tuesdayAbbreviated, Text, abbreviatedWeekDay},
    {"FullWeekDay", "%A", QT_TRANSLATE_NOOP("FullWeekDay", "Full weekday name of birthday"),
     nullptr, tuesday, Text, fullWeekDay},
    {"DayOfMonth", "%e", QT_TRANSLATE_NOOP("DayOfMonth", "Day of month (1-31)"),
     QT_TRANSLATE_NOOP("DayOfMonth", "Day (1-31)"), nullptr, Text, dayOfMonth},
    {"DayOfMonthLeadingZero", "%d",
     QT_TRANSLATE_NOOP("DayOfMonthLeadingZero", "Day of month (01-31)"),
     QT_TRANSLATE_NOOP("DayOfMonthLeadingZero", "Day (01-31)"), nullptr, Text,
     dayOfMonthLeadingZero},
    {"Month", "%M", QT_TRANSLATE_NOOP("Month", "Month (1-12)"),
     QT_TRANSLATE_NOOP("Month", "Month (1-12) <short>"), nullptr, Text, month},
    {"MonthLeadingZero", "%m", QT_TRANSLATE_NOOP("MonthLeadingZero", "Month (01-12)"),
     QT_TRANSLATE_NOOP("MonthLeadingZero", "Month (01-12) <short>"), nullptr, Text,
     monthLeadingZero},
    {"AbbreviatedMonth", "%b",
     QT_TRANSLATE_NOOP("AbbreviatedMonth", "Abbreviated month name of birthday"), nullptr,
     februaryAbbreviated, Text, abbreviatedMonth},
    {"FullMonth", "%B", QT_TRANSLATE_NOOP("FullMonth", "Full month name of birthday"), nullptr,
     february, Text, fullMonth},
    {"YearWithoutCentury", "%y",
     QT_TRANSLATE_NOOP("YearWithoutCentury", "Year of birth without century (00-99)"),
     QT_TRANSLATE_NOOP("YearWithoutCentury", "Year (00-99)"), nullptr, Text, yearWithoutCentury},
    {"YearWithCentury", "%Y",
     QT_TRANSLATE_NOOP("YearWithCentury", "Year of birth with century (such as 1977)"),
     QT_TRANSLATE_NOOP("YearWithCentury", "1977"), nullptr, Text, yearWithCentury},
    {"AddressBookImageTextBlock", "<QMSpecialColumn:AddressBookImage>",
     QT_TRANSLATE_NOOP("AddressBookImageTextBlock", "Image"),
     QT_TRANSLATE_NOOP("AddressBookImageTextBlock", "Image"), nullptr, ValueClass::Image,
     addressBookImage},
};

// Checks the number of rows only, 17 against 16 + 1; two swapped rows would still compile and give
// each other's values. A new block needs its row and its enumerator at the same position, and if
// it goes last, this line must name it.
static_assert(std::size(catalogue) == size_t(TextBlockId::AddressBookImage) + 1,
              "one entry per block, in the order of TextBlockId");

} // namespace

std::span<const TextBlockEntry> textBlockCatalogue()
{
    return catalogue;
}

const TextBlockEntry& textBlockEntry(TextBlockId id)
{
    // Not range-checked, so the id must be one of the enumerators. The table is static, which
    // keeps the returned reference valid for the whole run.
    return catalogue[size_t(id)];
}

// Counts from the reference day's weekday to the occurrence and returns 0 for Sunday to 6 for
// Saturday. From a Wednesday (w = 4), an event 3 days ahead gives 4 + 3 - 1 = 6, Saturday; one
// missed 2 days ago gives 4 + 699 - 2 = 701, which leaves 1, Monday. Since 699 is 700 - 1, it
// shifts the weekday just as the - 1 does.
int announcedWeekdayIndex(const QMEvent& event, const DateComponents& ref)
{
    const qint64 w = Gregorian::weekday(ref.dayNumber()) + 1; // 1 is Sunday
    // 699 keeps k positive: the days since an occurrence never exceed 366.
    const qint64 k =
        event.missed() ? w + 699 - event.daysSinceFrom(ref) : w + event.daysUntilFrom(ref) - 1;
    return int(Gregorian::floorMod(k, 7));
}

qint64 AgeOnAnnouncedDay::announcedAge(const QMEvent& event, const DateComponents& ref)
{
    const qint64 age = event.ageAt(ref);
    // On the day and after a missed occurrence the new year of age is already counted; otherwise
    // the coming occurrence adds one, so 20 today is announced as 21.
    if (event.missed() || event.daysUntilFrom(ref) == 0)
        return age;
    return Gregorian::wrappingAdd(age, 1);
}

// Keeps a reference to the row, not a copy, so the row must outlive the block, as the rows of the
// static table do.
CatalogueTextBlock::CatalogueTextBlock(const TextBlockEntry& entry)
    : m_entry(entry), m_identifier(QString::fromLatin1(entry.identifier))
{
}

TextBlockValue CatalogueTextBlock::valueForObject(const QMEvent& event, const DateComponents& ref,
                                                  const QLocale& locale) const
{
    return m_entry.value(event, ref, locale);
}

QString CatalogueTextBlock::blockDescription() const
{
    // Translated on each call, so the text follows the installed language. The row's context must
    // equal the one in its QT_TRANSLATE_NOOP marks, or the lookup finds nothing and the source
    // text comes back.
    return QCoreApplication::translate(m_entry.context, m_entry.blockDescription);
}

QString CatalogueTextBlock::shortDescription() const
{
    // Has to be tested first: the four rows that set this function have no short description text
    // to translate.
    if (m_entry.localeShortDescription)
        return m_entry.localeShortDescription();
    return QCoreApplication::translate(m_entry.context, m_entry.shortDescription);
}
