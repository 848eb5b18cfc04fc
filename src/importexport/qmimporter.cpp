/*
 * Splits a text into pieces at newline characters and tries each non-empty piece as a name and a
 * date. fromFile() reads and decodes a file, then takes the same way through importText() as the
 * public constructor; importLine() appends a birthday when the date reader accepts one of the two
 * fields. One reader is shared by all lines of a text.
 */
#include "importexport/qmimporter.h"

#include "importexport/birthdaydatereader.h"
#include "platform/filereading.h"
#include "platform/logging.h"

namespace {

bool isNewline(char16_t c)
{
    // The lower bound keeps out the tab, 0x09, which separates the fields of a line.
    if (c <= 0x0D)
        return c >= 0x0A;
    return c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

QMImporter::QMImporter(const QString& text, const QLocale& locale, const Progress& progress)
    : m_locale(locale)
{
    if (!text.isNull())
        importText(text, progress);
}

QMImporter QMImporter::fromFile(const QString& path, const QLocale& locale,
                                const Progress& progress)
{
    QMImporter importer(locale);
    QString text;
    {
        // The bytes are dropped as soon as they are text, before the lines are read.
        const auto data = FileReading::readRegularFile(path, FileLimit, &importer.m_error);
        if (!data) {
            qCWarning(lcApp).noquote()
                << "QMImporter::fromFile: could not read" << path << importer.m_error.toString();
            return importer;
        }
        TextDecoding::Decoded decoded = TextDecoding::decode(*data, path);
        importer.m_encoding = decoded.encoding;
        text = std::move(decoded.text);
    }
    importer.importText(text, progress);
    return importer;
}

void QMImporter::importText(QStringView text, const Progress& progress)
{
    const qint64 total = text.size();
    auto goOn = [&](qint64 done) {
        if (!progress || progress(done, total))
            return true;
        m_cancelled = true;
        // Birthdays of the lines already read are dropped, so no partial list is left; the line
        // counts stay as they are.
        m_importedBirthdays.clear();
        return false;
    };
    if (!goOn(0))
        return;
    BirthdayDateReader reader(m_locale);
    const char16_t* const chars = text.utf16();
    qsizetype start = 0;
    qint64 sinceReport = 0;
    // The index runs one past the last character, so that the end of the text closes the last
    // piece. "a" followed by U+000A gives two pieces, "a" and an empty one.
    for (qsizetype i = 0; i <= total; ++i) {
        if (i < total && !isNewline(chars[i]))
            continue;
        ++m_lineCount;
        if (i > start) {
            ++m_nonEmptyLineCount;
            importLine(text.sliced(start, i - start), reader);
        }
        start = i + 1;
        // At the end of the text the report is left to the last goOn(), so the end is not reported
        // twice.
        if (++sinceReport == ProgressInterval && i < total) {
            sinceReport = 0;
            if (!goOn(i))
                return;
        }
    }
    goOn(total);
}

void QMImporter::importLine(QStringView line, BirthdayDateReader& reader)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0 || line.indexOf(u'\t', tab + 1) >= 0)
        return;
    const QStringView first = line.first(tab);
    const QStringView second = line.sliced(tab + 1);
    // The first field has precedence: if both would read as dates, the second becomes the name.
    if (auto date = reader.read(first)) {
        m_importedBirthdays.append(
            Birthday::birthdayWithName(second.toString(), *date, true, false));
        return;
    }
    if (auto date = reader.read(second))
        m_importedBirthdays.append(
            Birthday::birthdayWithName(first.toString(), *date, true, false));
}
