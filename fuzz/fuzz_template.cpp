// The template engine: any template (the first bytes choose the event's date and the
// reference day) is expanded for an event in two locales, and asked what it yields.

#include "fuzzevent.h"
#include "textblocks/textblockmanager.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Locale names and palettes want an application object, as in the program.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const auto event = fuzzBirthday(data[0], data[1], data[2]);
    const DateComponents ref(2000 + data[3] % 60, 1 + data[1] % 12, 1 + data[0] % 29,
                             Calendar::gregorian(QTimeZone::utc()));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    const TextBlockManager& manager = TextBlockManager::sharedTextBlockManager();
    (void)manager.classForProcessString(text);
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)})
        (void)manager.processString(text, *event, ref, locale);
    return 0;
}
