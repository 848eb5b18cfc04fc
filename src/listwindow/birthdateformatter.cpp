#include "listwindow/birthdateformatter.h"

#include "platform/gregorian.h"
#include "platform/iculocale.h"
#include "platform/logging.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

constexpr double MillisPerDay = 86400000.0;
// Far inside the range of instants the date library can format.
constexpr qint64 LargestShownYear = 1000000;
// The year a date typed without one is read in: a leap year, so 29 February is accepted.
constexpr int ReferenceYear = 2000;

// The C locale names dates in the fixed English (POSIX) forms rather than the root locale's.
icu::Locale formatLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C ? icu::Locale("en_US_POSIX") : icuLocale(locale);
}

icu::UnicodeString toUnicode(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString toQString(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// A Gregorian calendar in GMT without the switch from the Julian calendar, so that every year
// follows the same rules as the rest of the program's arithmetic.
std::unique_ptr<icu::Calendar> gmtGregorian(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), locale, status);
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

std::unique_ptr<icu::SimpleDateFormat> dateFormat(const QString& pattern, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), locale, status);
    std::unique_ptr<icu::Calendar> calendar = gmtGregorian(locale);
    if (U_FAILURE(status) || !calendar)
        return nullptr;
    format->adoptCalendar(calendar.release());
    return format;
}

QString bestPattern(icu::DateTimePatternGenerator* generator, const char* skeleton)
{
    if (!generator)
        return QString::fromLatin1(skeleton);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
    if (U_FAILURE(status))
        return QString::fromLatin1(skeleton);
    return toQString(pattern);
}

// The pattern for reading: one letter per numeric field, so that "1/2/1985" is taken as well as
// "01/02/1985", and a two-digit year is read as one of a century.
QString readingPattern(const QString& pattern)
{
    QString result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if ((c == u'd' || c == u'M' || c == u'y') && i > 0 && pattern[i - 1] == c)
            continue;
        result.append(c);
    }
    return result;
}

// The day and month as typed, in the pattern's order of fields; the parser rolls an impossible
// day over into the next month, which must refuse the text instead.
bool typedFieldsMatch(const QString& pattern, const QString& text, const Gregorian::Date& date)
{
    QList<QChar> fields;
    for (const QChar c : pattern) {
        if ((c == u'd' || c == u'M' || c == u'y') && (fields.isEmpty() || fields.last() != c))
            fields.append(c);
    }
    QList<int> numbers;
    int number = -1;
    const QString terminated = text + QLatin1Char(' ');
    for (const QChar c : terminated) {
        if (c.isDigit()) {
            number = (number < 0 ? 0 : number * 10 % 100000000) + c.digitValue();
        } else if (number >= 0) {
            numbers.append(number);
            number = -1;
        }
    }
    if (numbers.size() != fields.size())
        return false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if ((fields[i] == u'd' && numbers[i] != date.day) ||
            (fields[i] == u'M' && numbers[i] != date.month))
            return false;
    }
    return true;
}

// Reads the whole text (blanks around it aside) with one pattern; nothing on failure.
std::unique_ptr<icu::SimpleDateFormat> readingFormat(const QString& pattern,
                                                     const icu::Locale& locale)
{
    std::unique_ptr<icu::SimpleDateFormat> format = dateFormat(readingPattern(pattern), locale);
    if (!format)
        return nullptr;
    format->setLenient(false);
    // Two-digit years are read as one of the past hundred years: these are birth dates.
    UErrorCode status = U_ZERO_ERROR;
    format->set2DigitYearStart(icu::Calendar::getNow() - 100 * 365.25 * MillisPerDay, status);
    return format;
}

// Reads the whole text (blanks around it aside) with one pattern; nothing on failure.
std::optional<DateComponents> parseWith(const icu::SimpleDateFormat* format,
                                        icu::Calendar* calendar, const QString& pattern,
                                        const QString& text, bool withYear)
{
    if (!format || !calendar)
        return std::nullopt;
    calendar->clear();
    calendar->set(ReferenceYear, UCAL_JANUARY, 1);
    const QString trimmed = text.trimmed();
    const icu::UnicodeString input = toUnicode(trimmed);
    icu::ParsePosition position(0);
    format->parse(input, *calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length() || input.isEmpty())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double millis = calendar->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    const Gregorian::Date date =
        Gregorian::dateOfDayNumber(qint64(std::floor(millis / MillisPerDay)));
    if (!typedFieldsMatch(pattern, trimmed, date))
        return std::nullopt;
    // A year before 1 (the calendar reads "0" as 1 BC) or after 9999 cannot be shown again as
    // it was typed.
    if (withYear && (date.year < 1 || date.year > 9999))
        return std::nullopt;
    return DateComponents(withYear ? date.year : DateComponents::Undefined, date.month, date.day,
                          Calendar::gregorian(gmtTimeZone()));
}

} // namespace

// The date library's formatters for the two patterns, made once per pattern: making one costs
// far more than using it, and the list asks for every visible date cell.
struct BirthdateFormatter::Formats
{
    std::unique_ptr<icu::SimpleDateFormat> withYear;
    std::unique_ptr<icu::SimpleDateFormat> withoutYear;
    std::unique_ptr<icu::SimpleDateFormat> readingWithYear;
    std::unique_ptr<icu::SimpleDateFormat> readingWithoutYear;
    std::unique_ptr<icu::Calendar> readingCalendar;
};

BirthdateFormatter::~BirthdateFormatter() = default;

BirthdateFormatter::BirthdateFormatter()
{
    updateCalendarFormats();
}

BirthdateFormatter::BirthdateFormatter(const QLocale& locale)
{
    setLocale(locale);
}

QLocale BirthdateFormatter::locale() const
{
    return m_locale ? *m_locale : QLocale();
}

void BirthdateFormatter::setLocale(const QLocale& locale)
{
    m_locale = locale;
    updateCalendarFormats();
}

void BirthdateFormatter::updateCalendarFormats()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(formatLocale(locale()), status));
    if (U_FAILURE(status)) {
        qCWarning(lcListWindow).noquote()
            << "BirthdateFormatter: no date patterns for" << locale().name() << u_errorName(status);
        generator.reset();
    }
    m_formatWithYear = bestPattern(generator.get(), "ddMMyyyy");
    m_formatWithoutYear = bestPattern(generator.get(), "ddMM");
    const icu::Locale icu = formatLocale(locale());
    m_formats = std::make_unique<Formats>();
    m_formats->withYear = dateFormat(m_formatWithYear, icu);
    m_formats->withoutYear = dateFormat(m_formatWithoutYear, icu);
    m_formats->readingWithYear = readingFormat(m_formatWithYear, icu);
    m_formats->readingWithoutYear = readingFormat(m_formatWithoutYear, icu);
    m_formats->readingCalendar = gmtGregorian(icu);
}

QString BirthdateFormatter::stringForObjectValue(const QVariant& value) const
{
    if (value.metaType() != QMetaType::fromType<DateComponents>())
        return QStringLiteral("?");
    return stringForDateComponents(value.value<DateComponents>());
}

QString BirthdateFormatter::stringForDateComponents(const DateComponents& components) const
{
    if (!components.calendar) {
        qCWarning(lcListWindow).noquote()
            << "stringForObjectValue:: No calendar set in the provided date components.";
        return QStringLiteral("?");
    }
    const bool withYear = components.hasYear();
    const qint64 year = withYear ? components.year : ReferenceYear;
    if (year > LargestShownYear || year < -LargestShownYear ||
        components.month == DateComponents::Undefined ||
        components.day == DateComponents::Undefined)
        return QStringLiteral("?");
    const qint64 day = Gregorian::dayNumber(year, components.month, components.day);
    // The stored numbers are the date: formatting them in GMT with a GMT calendar shows them as
    // they are, never a day earlier or later.
    const icu::SimpleDateFormat* format =
        withYear ? m_formats->withYear.get() : m_formats->withoutYear.get();
    if (!format)
        return QStringLiteral("?");
    icu::UnicodeString text;
    format->format(double(day) * MillisPerDay, text);
    return toQString(text);
}

bool BirthdateFormatter::getObjectValue(DateComponents* value, const QString& text,
                                        QString* errorDescription) const
{
    icu::Calendar* calendar = m_formats->readingCalendar.get();
    std::optional<DateComponents> result =
        parseWith(m_formats->readingWithYear.get(), calendar, m_formatWithYear, text, true);
    if (!result)
        result = parseWith(m_formats->readingWithoutYear.get(), calendar, m_formatWithoutYear, text,
                           false);
    if (!result) {
        if (errorDescription)
            *errorDescription =
                QCoreApplication::translate("BirthdateFormatter", "Could not create date");
        return false;
    }
    if (value)
        *value = *result;
    return true;
}
