#include "importexport/birthdaydatereader.h"

#include "platform/iculocale.h"
#include "platform/logging.h"

#include <algorithm>
#include <ctime>
#include <locale.h>
#include <time.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// No year that %Y can give (0 to 9999) lies near it.
constexpr int UnsetYear = -1000000;

locale_t posixLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "POSIX", locale_t(nullptr));
    return locale;
}

// The only characters the fixed forms can consume: blanks (skipped before a number), digits,
// and the separators. The text is cut at the first other one, which no form could match
// either, so the cut changes no result and keeps the copy short.
bool fixedFormCharacter(char16_t c)
{
    return c == u' ' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
}

// A non-lenient formatter for one of the locale's forms and a calendar to parse into.
struct LocaleForm
{
    std::unique_ptr<icu::SimpleDateFormat> format;
    std::unique_ptr<icu::Calendar> calendar;
    bool hasYear = false;
};

} // namespace

struct BirthdayDateReader::LocaleForms
{
    LocaleForm yearMonthDay;
    LocaleForm monthDay;
};

namespace {

LocaleForm makeForm(const icu::Locale& locale, icu::DateTimePatternGenerator* generator,
                    const char* skeleton)
{
    LocaleForm form;
    form.hasYear = skeleton[0] == 'y';
    if (!generator)
        return form;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern =
        generator->getBestPattern(icu::UnicodeString(skeleton, -1, US_INV), status);
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    // All dates of the system are Gregorian, proleptically so, and kept in GMT.
    auto* calendar = new icu::GregorianCalendar(*icu::TimeZone::getGMT(), locale, status);
    if (U_FAILURE(status)) {
        delete calendar;
        qCWarning(lcApp).noquote() << "BirthdayDateReader: no date form" << skeleton << "for"
                                   << locale.getName() << u_errorName(status);
        return form;
    }
    calendar->setGregorianChange(-1e300, status);
    format->adoptCalendar(calendar);
    // After the calendar, which takes the setting from the formatter.
    format->setLenient(false);
    form.calendar.reset(format->getCalendar()->clone());
    form.format = std::move(format);
    return form;
}

std::optional<DateComponents> parse(LocaleForm& form, QStringView text)
{
    // No locale writes a date this long; the bound keeps ICU's 32-bit lengths safe.
    if (!form.format || text.isEmpty() || text.size() > 1024)
        return std::nullopt;
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()),
                                    int32_t(text.size()));
    icu::Calendar& calendar = *form.calendar;
    calendar.clear();
    // A leap year, so that 29 February stands in the form without a year.
    calendar.set(UCAL_YEAR, 2000);
    icu::ParsePosition position(0);
    form.format->parse(source, calendar, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const qint64 year = calendar.get(UCAL_EXTENDED_YEAR, status);
    const qint64 month = calendar.get(UCAL_MONTH, status) + 1;
    const qint64 day = calendar.get(UCAL_DATE, status);
    // The non-lenient calendar refuses a day that its month does not have here.
    if (U_FAILURE(status))
        return std::nullopt;
    return DateComponents(form.hasYear ? year : DateComponents::Undefined, month, day,
                          Calendar::gregorian(gmtTimeZone()));
}

} // namespace

BirthdayDateReader::BirthdayDateReader(const QLocale& locale) : m_locale(locale) {}

BirthdayDateReader::~BirthdayDateReader() = default;

std::optional<DateComponents> BirthdayDateReader::read(QStringView text)
{
    std::optional<DateComponents> date = readFixedForm(text);
    if (!date)
        date = readLocaleForm(text);
    // A year of more than four digits is a slip of the keyboard, and one the export would
    // write in a form that does not read back.
    if (date && date->hasYear() && (date->year < 1 || date->year > 9999))
        return std::nullopt;
    return date;
}

std::shared_ptr<Birthday> BirthdayDateReader::birthdayWithName(const QString& name,
                                                               QStringView dateString, bool active,
                                                               bool locked)
{
    const auto date = read(dateString);
    if (!date)
        return nullptr;
    return Birthday::birthdayWithName(name, *date, active, locked);
}

std::optional<DateComponents> BirthdayDateReader::readFixedForm(QStringView text)
{
    // Every form begins with a number, before which only blanks may come.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    if (first == text.size() || text[first] < u'0' || text[first] > u'9')
        return std::nullopt;
    m_buffer.clear();
    for (const QChar c : text) {
        if (!fixedFormCharacter(c.unicode()))
            break;
        m_buffer.push_back(char(c.unicode()));
    }
    static const char* const forms[] = {"%Y-%m-%d", "%m-%d", "%d.%m.%Y", "%d.%m."};
    for (const char* form : forms) {
        std::tm parsed{};
        parsed.tm_year = UnsetYear;
        if (!strptime_l(m_buffer.c_str(), form, &parsed, posixLocale()))
            continue;
        const qint64 year =
            parsed.tm_year == UnsetYear ? DateComponents::Undefined : qint64(parsed.tm_year) + 1900;
        return DateComponents(year, parsed.tm_mon + 1, parsed.tm_mday,
                              Calendar::gregorian(gmtTimeZone()));
    }
    return std::nullopt;
}

std::optional<DateComponents> BirthdayDateReader::readLocaleForm(QStringView text)
{
    // The locale's forms are numeric, in whatever digits the locale writes; a text without a
    // digit (most names) is no date, and ICU is slow to find that out.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    if (!m_localeForms) {
        m_localeForms = std::make_unique<LocaleForms>();
        const icu::Locale locale = icuLocale(m_locale);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status)) {
            qCWarning(lcApp).noquote() << "BirthdayDateReader: no date forms for"
                                       << locale.getName() << u_errorName(status);
            generator.reset();
        }
        m_localeForms->yearMonthDay = makeForm(locale, generator.get(), "yMd");
        m_localeForms->monthDay = makeForm(locale, generator.get(), "Md");
    }
    if (auto date = parse(m_localeForms->yearMonthDay, text))
        return date;
    return parse(m_localeForms->monthDay, text);
}
