#pragma once

// The date library's locale for a Qt locale: the same language, script and region. The C locale
// has no language: it maps to the library's root locale, which reads and names dates in the
// fixed English forms.

#include <QLocale>
#include <unicode/locid.h>

icu::Locale icuLocale(const QLocale& locale);
