// The windows at scale (bench_windowscale): a data set of bench_dataset (list file plus vdir)
// loaded as the application loads it, then the list window's re-sort by every column in both orders
// (the sorted list applied to its model in place, as the window does) and the announcement's
// recomputation. Build in Release; run offscreen.
//
//   bench_windowscale DATASET      (the OUT folder of bench_dataset)

#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "benchsupport.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/sortkeys.h"
#include "platform/addressbook/addressbook.h"
#include "platform/addressbook/vcardaddressbook.h"
#include "platform/clock.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using BenchSupport::bestMs;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: bench_listwindow DATASET\n");
        return 2;
    }
    const QString dataset = QDir(app.arguments().at(1)).absolutePath();
    QTemporaryDir settings;
    SettingsStore::installStandard(
        std::make_unique<SettingsStore>(settings.filePath(QStringLiteral("bench.conf"))));
    Defaults::registerDefaults();
    AddressBook::installSharedAddressBook(std::make_unique<VCardAddressBook>(
        QStringList{dataset + QStringLiteral("/data/contacts")}));
    AddressBookEventSource::installShared(nullptr);
    QMEvents store(true);
    if (!store.openFilename(dataset + QStringLiteral("/data/Quillmere/Quillmere.birthdays"), false,
                            nullptr)) {
        std::fprintf(stderr, "bench_listwindow: cannot read the list file of %s\n",
                     qPrintable(dataset));
        return 1;
    }
    const QMEventList events = store.events();
    std::printf("%lld events (list file and address book)\n\n", qlonglong(events.size()));

    std::printf("%-14s %12s %12s %12s\n", "sort by", "ascending ms", "descending ms", "goal ms");
    AllBirthdaysModel model;
    model.setBirthdays(events);
    double worst = 0;
    for (int column = 0; column < ListColumn::Count; ++column) {
        double ms[2];
        for (int order = 0; order < 2; ++order) {
            ms[order] = bestMs(3, [&] { model.setBirthdays(sortedEvents(events, column, order)); });
            worst = std::max(worst, ms[order]);
        }
        std::printf("%-14s %12.1f %12.1f %12s\n", ListColumn::columns[size_t(column)].identifier,
                    ms[0], ms[1], "150");
    }

    AnnounceTableModel announcement;
    const QDateTime lastCheck = Clock::now().addDays(-3);
    qsizetype rows = 0;
    const double announce = bestMs(10, [&] {
        const QMEventList selection = AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), lastCheck);
        announcement.makeColumns(selection);
        rows = announcement.rowCount();
    });
    std::printf("\nslowest sort: %.1f ms (goal under 150 ms)\n", worst);
    std::printf("announcement recomputed (selection and every cell, %lld rows): %.1f ms (goal "
                "under 15 ms)\n",
                qlonglong(rows), announce);
    return 0;
}
