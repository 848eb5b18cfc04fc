#pragma once

// Reads the date written in one field of an imported line and makes the birthday from it. The
// fixed forms "%Y-%m-%d", "%m-%d", "%d.%m.%Y" and "%d.%m." are tried first, as the C library's
// strptime reads them in the POSIX locale, each matching the beginning of the text; then the
// locale's own numeric forms of year, month and day, and of month and day, which must match
// the whole text and a real calendar day. One reader serves a whole import: the locale's forms
// are costly to build and are kept.

#include "model/birthday.h"
#include "platform/datecomponents.h"

#include <QLocale>
#include <QStringView>
#include <memory>
#include <optional>
#include <string>

class BirthdayDateReader
{
public:
    explicit BirthdayDateReader(const QLocale& locale = QLocale());
    ~BirthdayDateReader();
    BirthdayDateReader(const BirthdayDateReader&) = delete;
    BirthdayDateReader& operator=(const BirthdayDateReader&) = delete;

    QLocale locale() const { return m_locale; }

    // Gregorian components in GMT; without a year when the form has none. Nothing if the text
    // is no date. A fixed form does not check the day against the month ("1977-02-31" stands).
    std::optional<DateComponents> read(QStringView text);

    // A new birthday with the name, the date read from the text and the flags, or none.
    std::shared_ptr<Birthday> birthdayWithName(const QString& name, QStringView dateString,
                                               bool active, bool locked);

private:
    std::optional<DateComponents> readFixedForm(QStringView text);
    std::optional<DateComponents> readLocaleForm(QStringView text);

    struct LocaleForms;
    QLocale m_locale;
    // Made on the first text that no fixed form reads.
    std::unique_ptr<LocaleForms> m_localeForms;
    std::string m_buffer;
};
