// Writes a birthday list file for the checks under Xvfb and the screenshots, and reads one back:
//   qm_make_listfile FILE "Name|1980-03-02" "Name|--07-01" ...
//   qm_make_listfile --dump FILE        one "Name|date" line per birthday
// A date without year is written "--MM-DD".

#include "model/birthday.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "store/qmevents.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

// Exits with 0 on success, 1 when the list cannot be opened or saved, and 2 when no argument is
// given or a date cannot be read.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillmere"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: qm_make_listfile FILE \"Name|YYYY-MM-DD\"...\n", stderr);
        return 2;
    }
    SettingsStore settings(SettingsStore::standardPath());
    Defaults::registerDefaults(settings);
    NotificationCenter hub;
    QMEvents store(false, {settings, hub});
    if (args.first() == QLatin1String("--dump") && args.size() == 2) {
        if (!store.openFilename(args[1], false))
            return 1;
        // An event without date components is still printed, with nothing after the bar.
        for (const QMEventPtr& e : store.events())
            std::printf(
                "%s|%s\n", qPrintable(e->name()),
                qPrintable(e->dateComponents() ? e->dateComponents()->toString() : QString()));
        return 0;
    }
    QMEventList birthdays;
    for (const QString& entry : args.mid(1)) {
        const QString name = entry.section(QLatin1Char('|'), 0, 0);
        // Takes everything after the first bar, so a further bar stays in the date and not in the
        // name.
        const QString date = entry.section(QLatin1Char('|'), 1);
        DateComponents components;
        if (date.startsWith(QLatin1String("--"))) {
            // In "--07-01" the month is the two characters from position 2 and the day the two
            // from position 5, giving 7 and 1.
            components = DateComponents(DateComponents::Undefined, date.mid(2, 2).toInt(),
                                        date.mid(5, 2).toInt());
        } else {
            const QDate d = QDate::fromString(date, Qt::ISODate);
            if (!d.isValid()) {
                // Leaves before anything is saved: one bad date means that FILE is not written at
                // all, even if earlier entries were fine.
                std::fprintf(stderr, "qm_make_listfile: not a date: %s\n", qPrintable(date));
                return 2;
            }
            components = DateComponents(d.year(), d.month(), d.day());
        }
        // Set after both branches, so dates with and without a year carry the same Gregorian
        // calendar in GMT.
        components.calendar = Calendar::gregorian(gmtTimeZone());
        birthdays.append(Birthday::birthdayWithName(name, components, true, false));
    }
    store.addBirthdays(birthdays, true);
    return store.saveFilename(args.first()) ? 0 : 1;
}
