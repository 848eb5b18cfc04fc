/*
 * Builds lists of weekday and month names from ICU's date symbols, with QLocale's names as the
 * fallback. Both public functions go the same way: load the symbols, copy the names, then check
 * the count, so a failed load and an incomplete list end in the same fallback. Nothing is kept
 * between calls.
 */
#include "textblocks/localenames.h"

#include "platform/iculocale.h"
#include "platform/logging.h"

#include <memory>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

namespace {

// Both sides hold UTF-16, so the units are copied as they are. The length is passed because ICU's
// buffer need not end in a null.
QString toQString(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::DateFormatSymbols::DtWidthType icuWidth(LocaleNames::Width width)
{
    return width == LocaleNames::Width::Full ? icu::DateFormatSymbols::WIDE
                                             : icu::DateFormatSymbols::ABBREVIATED;
}

std::unique_ptr<icu::DateFormatSymbols> symbolsFor(const QLocale& locale)
{
    // ICU does nothing when handed a status that already holds a failure, so it must start as
    // U_ZERO_ERROR. Warnings, such as data taken from a parent locale, do not count as U_FAILURE.
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DateFormatSymbols>(icuLocale(locale), status);
    if (U_FAILURE(status)) {
        qCWarning(lcTextBlocks).noquote()
            << "LocaleNames: no date symbols for" << locale.name() << u_errorName(status);
        return nullptr;
    }
    return symbols;
}

QLocale::FormatType qtFormat(LocaleNames::Width width)
{
    return width == LocaleNames::Width::Full ? QLocale::LongFormat : QLocale::ShortFormat;
}

} // namespace

namespace LocaleNames {

QStringList weekdayNames(const QLocale& locale, Width width)
{
    QStringList names;
    if (const auto symbols = symbolsFor(locale)) {
        int32_t count = 0;
        // The array belongs to the symbols object, so the names are copied while that is alive.
        const icu::UnicodeString* days =
            symbols->getWeekdays(count, icu::DateFormatSymbols::FORMAT, icuWidth(width));
        // ICU counts from 1 (Sunday); entry 0 is empty.
        for (int32_t i = 1; i < count && names.size() < 7; ++i)
            names.append(toQString(days[i]));
    }
    if (names.size() != 7) {
        // Without locale data Qt's own names serve; Qt counts from Monday.
        names.clear();
        // Qt's Sunday is 7; putting it first gives the same Sunday-first order as ICU's list.
        for (int day : {7, 1, 2, 3, 4, 5, 6})
            names.append(locale.dayName(day, qtFormat(width)));
    }
    return names;
}

QStringList monthNames(const QLocale& locale, Width width)
{
    QStringList names;
    if (const auto symbols = symbolsFor(locale)) {
        int32_t count = 0;
        const icu::UnicodeString* months =
            symbols->getMonths(count, icu::DateFormatSymbols::FORMAT, icuWidth(width));
        // ICU's months start at index 0, unlike its weekdays. Some calendars have a thirteenth
        // month, which the limit leaves out.
        for (int32_t i = 0; i < count && names.size() < 12; ++i)
            names.append(toQString(months[i]));
    }
    if (names.size() != 12) {
        names.clear();
        for (int month = 1; month <= 12; ++month)
            names.append(locale.monthName(month, qtFormat(width)));
    }
    return names;
}

} // namespace LocaleNames
