// Feeds arbitrary bytes to the text import as a file's content would reach it: encoding
// recognition, splitting into lines and fields, the fixed date forms and the locale's forms of
// a locale chosen by the first byte. Checks the counts the result alert shows, and that what
// was imported goes out through the export and comes back.

#include "importexport/qmimporter.h"
#include "importexport/textdecoding.h"
#include "importexport/textexport.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const locales[] = {"C", "en_US", "de_DE", "ja_JP", "fa_IR", "ar_EG", "th_TH", "fr_CA"};

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "text import property broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The records' default name is translated, as in the program.
    static QCoreApplication app(*argc, *argv);
    // Latin-1 and replacement notices come with nearly every input; writing them costs more
    // than the import.
    QLoggingCategory::setFilterRules(QStringLiteral("quillmere.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QLocale locale(QString::fromLatin1(locales[data[0] % std::size(locales)]));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString text = TextDecoding::decode(bytes).text;
    const QMImporter importer(text, locale);
    check(importer.nonEmptyLineCount() <= importer.lineCount(), "more non-empty lines than lines");
    check(importer.uninterpretedLineCount() >= 0, "more birthdays than non-empty lines");
    for (const QMEventPtr& birthday : importer.importedBirthdays()) {
        const auto date = birthday->dateComponents();
        check(date && date->month >= 1 && date->month <= 12 && date->day >= 1 && date->day <= 31,
              "a date outside the months and days");
        check(birthday->active() && !birthday->locked(), "an inactive or locked birthday");
        check(!birthday->name().contains(u'\t'), "a tab in a name");
    }
    // Every exported line is read again; it gives a birthday unless it lacks the year or the
    // year has more than the four digits the fixed form reads.
    const QMImporter again(TextExport::text(importer.importedBirthdays()), locale);
    check(again.nonEmptyLineCount() == importer.importedBirthdays().size(),
          "the export has not one line per birthday");
    qsizetype withYear = 0;
    for (const QMEventPtr& birthday : importer.importedBirthdays()) {
        const qint64 year = birthday->dateComponents()->year;
        withYear += year >= 0 && year <= 9999;
    }
    check(again.importedBirthdays().size() >= withYear, "an exported birthday does not come back");
    return 0;
}
