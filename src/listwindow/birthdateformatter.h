#pragma once

// Shows a birth date in the short numeric form of a locale, with or without the year, and reads
// typed text back into a date. The two patterns are the locale's best match for two-digit day
// and month (and a four-digit year); a date is shown exactly as stored, whatever the zone of the
// machine, and read as plain Gregorian components in GMT.

#include "platform/datecomponents.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class BirthdateFormatter
{
public:
    // Patterns for the current locale; it stays the formatter's locale until setLocale.
    BirthdateFormatter();
    explicit BirthdateFormatter(const QLocale& locale);
    ~BirthdateFormatter();
    BirthdateFormatter(const BirthdateFormatter&) = delete;
    BirthdateFormatter& operator=(const BirthdateFormatter&) = delete;

    // The set locale, or the current one when none was set.
    QLocale locale() const;
    void setLocale(const QLocale& locale);
    void updateCalendarFormats();

    QString formatWithYear() const { return m_formatWithYear; }
    QString formatWithoutYear() const { return m_formatWithoutYear; }

    // "?" when the value is not a date or carries no calendar.
    QString stringForObjectValue(const QVariant& value) const;
    QString stringForDateComponents(const DateComponents& components) const;

    // True when the text was read as a date: the full pattern first, then day and month only
    // (undefined year). On failure the out value is untouched and the error says why.
    bool getObjectValue(DateComponents* value, const QString& text,
                        QString* errorDescription = nullptr) const;

private:
    struct Formats;

    std::optional<QLocale> m_locale;
    std::unique_ptr<Formats> m_formats;
    QString m_formatWithYear;
    QString m_formatWithoutYear;
};
