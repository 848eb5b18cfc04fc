// The list file's reader of the current form: a keyed archive in a binary or XML property
// list, decoded securely into Birthday records. Whatever it accepts must encode again and
// read back as the same records (the same names, flags and calendar dates: a Birthday's date
// is always written in the Gregorian calendar, whatever calendar name the file gave). The one
// exception is a name "$null", which the archive form cannot tell from no name.

#include "store/listfilecoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString describe(const Birthday& b)
{
    const auto d = b.dateComponents();
    QString text = QString::fromLatin1(b.name().toUtf8().toPercentEncoding(" ")) + u' ' +
                   (d ? QStringLiteral("%1-%2-%3").arg(d->year).arg(d->month).arg(d->day)
                      : QStringLiteral("no date")) +
                   QStringLiteral(" %1%2").arg(b.active()).arg(b.locked());
    if (d) {
        text += QStringLiteral(" calendar %1")
                    .arg(d->calendar ? d->calendar->identifier : QStringLiteral("none"));
        if (d->calendar && d->calendar->timeZone)
            text += QStringLiteral(" in %1").arg(QString::fromUtf8(d->calendar->timeZone->id()));
        if (d->timeZone)
            text += QStringLiteral(" zone %1").arg(QString::fromUtf8(d->timeZone->id()));
    }
    return text;
}

bool sameDay(const std::optional<DateComponents>& a, const std::optional<DateComponents>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->year == b->year && a->month == b->month && a->day == b->day;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QMError error;
    const auto decoded = ListFileCoding::decodeKeyed(bytes, &error);
    if (!decoded || !decoded->rootIsList)
        return 0;
    QMError again;
    const auto reread =
        ListFileCoding::decodeKeyed(ListFileCoding::encode(decoded->birthdays), &again);
    if (!reread || reread->birthdays.size() != decoded->birthdays.size()) {
        std::fprintf(stderr, "records read do not read back after writing\n");
        std::abort();
    }
    for (qsizetype i = 0; i < decoded->birthdays.size(); ++i) {
        const Birthday& a = *decoded->birthdays.at(i);
        const Birthday& b = *reread->birthdays.at(i);
        if ((a.name() != b.name() && a.name() != QStringLiteral("$null")) ||
            a.active() != b.active() || a.locked() != b.locked() ||
            !sameDay(a.dateComponents(), b.dateComponents())) {
            std::fprintf(stderr, "record %lld changes when written and read again:\n  %s\n  %s\n",
                         static_cast<long long>(i), qPrintable(describe(a)),
                         qPrintable(describe(b)));
            std::abort();
        }
    }
    return 0;
}
