// The birthdate formatter's reader, as the list window's date cells use it, in several
// locales: any text read as a date must be shown in a form that reads back as that date.

#include "listwindow/birthdateformatter.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QList<QLocale> locales{QLocale(QLocale::English, QLocale::UnitedStates),
                                        QLocale(QLocale::German, QLocale::Germany),
                                        QLocale(QLocale::Japanese, QLocale::Japan),
                                        QLocale(QLocale::Arabic, QLocale::Egypt)};
    // A formatter holds ICU objects of its own and is not copied.
    static const std::vector<std::unique_ptr<BirthdateFormatter>> formatters = [] {
        std::vector<std::unique_ptr<BirthdateFormatter>> list;
        for (const QLocale& l : locales)
            list.push_back(std::make_unique<BirthdateFormatter>(l));
        return list;
    }();
    const BirthdateFormatter& formatter = *formatters.at(data[0] % formatters.size());
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    DateComponents date;
    QString error;
    if (!formatter.getObjectValue(&date, text, &error))
        return 0;
    const QString shown = formatter.stringForDateComponents(date);
    DateComponents again;
    if (!formatter.getObjectValue(&again, shown, &error) || again.year != date.year ||
        again.month != date.month || again.day != date.day) {
        std::fprintf(stderr, "'%s' read as %s, shown as '%s', read back as %s (%s)\n",
                     qPrintable(text), qPrintable(date.toString()), qPrintable(shown),
                     qPrintable(again.toString()), qPrintable(error));
        std::abort();
    }
    return 0;
}
