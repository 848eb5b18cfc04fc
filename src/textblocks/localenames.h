#pragma once

// Weekday and month names of a locale as the locale data (CLDR, through ICU) gives them, in the
// forms used inside a date ("Di." and "Dienstag", "Feb." and "Februar" for German).

#include <QLocale>
#include <QStringList>

namespace LocaleNames {

enum class Width
{
    Abbreviated,
    Full
};

// Seven names, Sunday first.
QStringList weekdayNames(const QLocale& locale, Width width);
// Twelve names, January first.
QStringList monthNames(const QLocale& locale, Width width);

} // namespace LocaleNames
