// The windows at scale (bench_windowscale): a data set of bench_dataset (list file plus vdir)
// loaded as the application loads it, then the list window's re-sort by every column in both orders
// (the sorted list applied to its model in place, as the window does when the store's events
// stay the same) and the announcement's recomputation. Each figure is the best of a few runs,
// beside the floor of the same run: a sort of as many precomputed integer keys, with the
// sorted list of events made from it. The first sort by name, which makes the collation keys,
// is shown on its own. Build in Release; run offscreen.
//
//   bench_windowscale DATASET [--announce-only]   (DATASET: the OUT folder of bench_dataset;
//                                                 the option skips the sorts, for profiling)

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
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::bestMs;

// What any sort of the events must at least do: sort as many keys that are already made, and
// make the list of events in the new order.
double sortFloorMs(const QMEventList& events)
{
    std::vector<std::pair<qint64, qint64>> keys;
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < events.size(); ++i)
        keys.emplace_back(random.bounded(400), i);
    return bestMs(3, [&] {
        std::vector<std::pair<qint64, qint64>> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QMEventList list;
        list.reserve(events.size());
        for (const auto& k : sorted)
            list.append(events[k.second]);
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: bench_windowscale DATASET [--announce-only]\n");
        return 2;
    }
    const QString dataset = QDir(app.arguments().at(1)).absolutePath();
    const bool announceOnly = app.arguments().contains(QStringLiteral("--announce-only"));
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
        std::fprintf(stderr, "bench_windowscale: cannot read the list file of %s\n",
                     qPrintable(dataset));
        return 1;
    }
    const QMEventList events = store.events();
    std::printf("%lld events (list file and address book)\n\n", qlonglong(events.size()));

    AllBirthdaysModel model;
    model.setBirthdays(events);
    QElapsedTimer first;
    first.start();
    model.setBirthdays(sortedEvents(events, ListColumn::Name, 0), true);
    const double firstByName = double(first.nsecsElapsed()) / 1e6;
    const double floor = sortFloorMs(events);

    std::printf("%-14s %12s %12s %10s %8s\n", "sort by", "ascending ms", "descending ms",
                "floor ms", "goal ms");
    double worst = 0;
    for (int column = 0; column < (announceOnly ? 0 : int(ListColumn::Count)); ++column) {
        double ms[2];
        for (int order = 0; order < 2; ++order) {
            ms[order] =
                bestMs(3, [&] { model.setBirthdays(sortedEvents(events, column, order), true); });
            worst = std::max(worst, ms[order]);
        }
        std::printf("%-14s %12.1f %12.1f %10.1f %8s\n",
                    ListColumn::columns[size_t(column)].identifier, ms[0], ms[1], floor, "150");
    }
    std::printf("\nfirst sort by name (collation keys made): %.1f ms\n", firstByName);

    AnnounceTableModel announcement;
    const QDateTime lastCheck = Clock::now().addDays(-3);
    qsizetype rows = 0;
    const int runs = announceOnly ? 200 : 10;
    const double announce = bestMs(runs, [&] {
        const QMEventList selection = AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), lastCheck);
        announcement.makeColumns(selection);
        rows = announcement.rowCount();
    });
    const double selectOnly = bestMs(10, [&] {
        rows = AnnounceSelection::birthdaysToAnnounce(store, QMEvent::currentDateComponents(),
                                                      lastCheck)
                   .size();
    });
    // The floor of the selection: one look at each event's date.
    qint64 sum = 0;
    const double announceFloor = bestMs(10, [&] {
        for (const QMEventPtr& e : events)
            sum += e->dateYmd().day;
    });
    std::printf("slowest sort: %.1f ms (goal under 150 ms), floor %.1f ms\n", worst, floor);
    std::printf("announcement recomputed (selection and every cell, %lld rows): %.1f ms (goal "
                "under 15 ms); selection alone %.1f ms; floor (each event's date once) %.1f "
                "ms%s\n",
                qlonglong(rows), announce, selectOnly, announceFloor, sum < 0 ? "!" : "");
    return 0;
}
