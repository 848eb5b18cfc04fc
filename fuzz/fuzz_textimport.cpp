// The text importer on any bytes, decoded as a file is (its encoding recognised), in two
// locales. What it reads must survive the export: exporting the birthdays and importing that
// text again gives the same names and dates. Birthdays without a year are left out of the
// comparison: the export writes them as "?-MM-DD", a form the importer does not read. So is
// an input with a name that reads as a date itself: a line of two dates is read date first.

#include "importexport/birthdaydatereader.h"
#include "importexport/qmimporter.h"
#include "importexport/textdecoding.h"
#include "importexport/textexport.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // The importer names every undecodable input in the log; here that is all of them.
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextDecoding::Decoded decoded = TextDecoding::decode(bytes);
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        const QMImporter first(decoded.text, locale);
        if (first.uninterpretedLineCount() < 0 || first.lineCount() < first.nonEmptyLineCount())
            std::abort();
        BirthdayDateReader reader(locale);
        for (const QMEventPtr& e : first.importedBirthdays())
            if (reader.read(e->name()))
                return 0;
        const QMImporter second(TextExport::text(first.importedBirthdays()), locale);
        auto withYear = [](const QMEventList& list) {
            QMEventList out;
            for (const QMEventPtr& e : list)
                if (e->dateComponents() && e->dateComponents()->hasYear())
                    out.append(e);
            return out;
        };
        const QMEventList a = withYear(first.importedBirthdays());
        const QMEventList b = withYear(second.importedBirthdays());
        bool same = a.size() == b.size();
        for (qsizetype i = 0; same && i < a.size(); ++i) {
            const auto da = a.at(i)->dateComponents();
            const auto db = b.at(i)->dateComponents();
            same = a.at(i)->name() == b.at(i)->name() && da && db && da->year == db->year &&
                   da->month == db->month && da->day == db->day;
            if (!same)
                std::fprintf(stderr, "line %lld: '%s' %s became '%s' %s\n",
                             static_cast<long long>(i), qPrintable(a.at(i)->name()),
                             qPrintable(da ? da->toString() : QStringLiteral("-")),
                             qPrintable(b.at(i)->name()),
                             qPrintable(db ? db->toString() : QStringLiteral("-")));
        }
        if (!same) {
            std::fprintf(stderr, "%lld birthdays read, %lld read again from:\n%s\n",
                         static_cast<long long>(a.size()), static_cast<long long>(b.size()),
                         TextExport::utf8(a).toPercentEncoding(" \t\n").constData());
            std::fprintf(stderr, "imported birthdays do not survive export and import\n");
            std::abort();
        }
    }
    return 0;
}
