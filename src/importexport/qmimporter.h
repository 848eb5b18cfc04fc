#pragma once

// Turns a text of birthdays into birthday records: one birthday per line, its name and its
// date split by exactly one tab, in either order (what the export writes, and lists kept in
// other programs). Lines end at any newline character (U+000A to U+000D, U+0085, U+2028,
// U+2029), each on its own, and empty pieces are no lines. Every birthday made is active and
// not locked; lines that give none are only counted. The work runs at once, in the
// constructor or the factory, and can report its progress and be cancelled.

#include "importexport/textdecoding.h"
#include "model/qmevent.h"
#include "platform/error.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>

class BirthdayDateReader;

class QMImporter
{
public:
    // Called before the first line, after every ProgressInterval pieces and after the last,
    // with the characters of the text read so far and in all (both fit in an int). Returning
    // false cancels the import: it ends with no birthdays and cancelled() set.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    static constexpr qint64 ProgressInterval = 4096;
    // The largest file read.
    static constexpr qint64 FileLimit = qint64(256) * 1024 * 1024;

    // Reads the text with the locale's own date forms besides the fixed ones.
    explicit QMImporter(const QString& text, const QLocale& locale = QLocale(),
                        const Progress& progress = {});
    // Reads a regular file, recognising its encoding (see TextDecoding). If it cannot be read,
    // error() says why and there are no lines.
    static QMImporter fromFile(const QString& path, const QLocale& locale = QLocale(),
                               const Progress& progress = {});

    QLocale locale() const { return m_locale; }
    // All pieces between newline characters, empty ones included: one for an empty text, none
    // without text.
    qint64 lineCount() const { return m_lineCount; }
    qint64 nonEmptyLineCount() const { return m_nonEmptyLineCount; }
    // One birthday per interpreted line, in line order.
    const QMEventList& importedBirthdays() const { return m_importedBirthdays; }
    // Non-empty lines that gave no birthday.
    qint64 uninterpretedLineCount() const
    {
        return m_nonEmptyLineCount - m_importedBirthdays.size();
    }
    // The error of reading the file; null otherwise.
    const QMError& error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }
    TextDecoding::Encoding encoding() const { return m_encoding; }

private:
    explicit QMImporter(const QLocale& locale) : m_locale(locale) {}
    void importText(QStringView text, const Progress& progress);
    void importLine(QStringView line, BirthdayDateReader& reader);

    QLocale m_locale;
    qint64 m_lineCount = 0;
    qint64 m_nonEmptyLineCount = 0;
    QMEventList m_importedBirthdays;
    QMError m_error;
    bool m_cancelled = false;
    TextDecoding::Encoding m_encoding = TextDecoding::Encoding::Utf8;
};
