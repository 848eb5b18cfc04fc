// The windows at scale (bench_windowscale): a data set of bench_dataset (list file plus vdir)
// loaded as the application loads it, then the list window's re-sort by every column in both orders
// (the sorted list applied to its model in place, as the window does when the store's events
// stay the same) and the announcement's recomputation. Each sort is the best of a few runs,
// beside the floor of the same run: a sort of as many precomputed integer keys, with the
// sorted list of events made from it. The first sort by name, which reads every name and makes
// the collation keys, and the sort by name after a rename are shown on their own, the first
// beside its floor: the collation keys of the same names made into one buffer and sorted by
// their bytes. The announcement is the median of its recomputations. The two goals at 300,000
// events (the first sort, the recomputation) end the output, each met or missed. Build in
// Release; run offscreen.
//
//   bench_windowscale DATASET [--announce-only]   (DATASET: the OUT folder of bench_dataset;
//                                                 the option skips the sorts, for profiling)

#include "addressbook/addressbook.h"
#include "addressbook/vcardaddressbook.h"
#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "benchsupport.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/nameranking.h"
#include "listwindow/sortkeys.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "store/addressbookeventsource.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unicode/ucol.h>
#include <vector>

// The settings of the run, on a file of its own.
static std::unique_ptr<SettingsStore> g_settings;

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

// What the first sort by name must at least do: make a collation key for every event's name
// (names already read), sort the events by the keys' bytes and make the sorted list. The C
// locale has no collator of its own; the root collation stands in.
double firstSortFloorMs(const QMEventList& events)
{
    QList<QString> names;
    names.reserve(events.size());
    for (const QMEventPtr& e : events)
        names.append(e->sortName());
    auto collator = NameRanking::collatorFor(QLocale());
    if (!collator)
        collator = NameRanking::collatorFor(QLocale(QLocale::English));
    return bestMs(3, [&] {
        std::vector<uint8_t> bytes;
        std::vector<std::pair<quint32, quint32>> spans; // start, length
        spans.reserve(size_t(names.size()));
        for (const QString& name : names) {
            const size_t start = bytes.size();
            bytes.resize(start + size_t(3 * name.size() + 16));
            int32_t n = ucol_getSortKey(
                collator.get(), reinterpret_cast<const UChar*>(name.constData()),
                int32_t(name.size()), bytes.data() + start, int32_t(bytes.size() - start));
            if (n > int32_t(bytes.size() - start)) {
                bytes.resize(start + size_t(n));
                n = ucol_getSortKey(collator.get(),
                                    reinterpret_cast<const UChar*>(name.constData()),
                                    int32_t(name.size()), bytes.data() + start, n);
            }
            bytes.resize(start + size_t(n));
            spans.emplace_back(quint32(start), quint32(n));
        }
        std::vector<quint32> order(spans.size());
        for (quint32 i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            const auto [sa, la] = spans[a];
            const auto [sb, lb] = spans[b];
            const int c = std::memcmp(bytes.data() + sa, bytes.data() + sb, std::min(la, lb));
            return c != 0 ? c < 0 : la < lb;
        });
        QMEventList list;
        list.reserve(events.size());
        for (const quint32 i : order)
            list.append(events[qsizetype(i)]);
    });
}

// A goal is for 300,000 events: a smaller data set (run-all --quick) is shown, not judged.
void checkGoal(const char* what, qsizetype events, double ms, double bound)
{
    constexpr qsizetype GoalEvents = 300000;
    std::printf("goal, %s at 300,000 events at most %.0f ms: %.1f ms at %lld events, %s\n", what,
                bound, ms, qlonglong(events),
                events < GoalEvents ? "not judged (fewer events)"
                : ms <= bound       ? "met"
                                    : "MISSED");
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
    g_settings = (std::make_unique<SettingsStore>(settings.filePath(QStringLiteral("bench.conf"))));
    Defaults::registerDefaults(*g_settings);
    VCardAddressBook book(QStringList{dataset + QStringLiteral("/data/contacts")});
    NotificationCenter hub;
    QMEvents store(true, {(*g_settings), hub,
                          std::make_shared<AddressBookPeopleSource>(
                              [&book]() -> AddressBook& { return book; })});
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
    // The one ranking of the list window, whose keys the later sorts find made.
    NameRanking ranking;
    QElapsedTimer first;
    first.start();
    model.setBirthdays(sortedEvents(events, ListColumn::Name, 0, ranking), true);
    const double firstByName = double(first.nsecsElapsed()) / 1e6;
    const double floor = sortFloorMs(events);
    const double firstFloor = firstSortFloorMs(events);

    std::printf("%-14s %12s %12s %10s %8s\n", "sort by", "ascending ms", "descending ms",
                "floor ms", "goal ms");
    double worst = 0;
    for (int column = 0; column < (announceOnly ? 0 : int(ListColumn::Count)); ++column) {
        double ms[2];
        for (int order = 0; order < 2; ++order) {
            ms[order] =
                bestMs(3, [&] {
                    model.setBirthdays(sortedEvents(events, column, order, ranking), true);
                });
            worst = std::max(worst, ms[order]);
        }
        std::printf("%-14s %12.1f %12.1f %10.1f %8s\n",
                    ListColumn::columns[size_t(column)].identifier, ms[0], ms[1], floor, "150");
    }
    // A list birthday renamed each run, as an edit in the window does, then sorted by name.
    double afterRename = -1;
    const auto renamed = std::find_if(events.cbegin(), events.cend(), [](const QMEventPtr& e) {
        return std::dynamic_pointer_cast<Birthday>(e) != nullptr;
    });
    if (renamed != events.cend() && !announceOnly) {
        int renames = 0;
        afterRename = bestMs(3, [&] {
            std::static_pointer_cast<Birthday>(*renamed)->setName(
                QStringLiteral("Renamed %1").arg(++renames));
            model.setBirthdays(sortedEvents(events, ListColumn::Name, 0, ranking), true);
        });
    }
    std::printf("\nfirst sort by name (collation keys made): %.1f ms (goal under 150 ms), floor "
                "%.1f ms (keys of the same names made and sorted by their bytes)\n",
                firstByName, firstFloor);
    std::printf("sort by name after a rename: %.1f ms (goal under 150 ms), floor %.1f ms\n",
                afterRename, floor);

    AnnounceTableModel announcement(*g_settings);
    const QDateTime lastCheck = Clock::now().addDays(-3);
    qsizetype rows = 0;
    const int runs = announceOnly ? 200 : 21;
    auto recompute = [&] {
        const QMEventList selection = AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), lastCheck);
        announcement.makeColumns(selection);
        rows = announcement.rowCount();
    };
    recompute(); // the store's table of days made, as on the first announcement
    const double announce = BenchSupport::medianMs(runs, recompute);
    // After an edit (a flag set and set back) the table of days is made anew.
    double afterEdit = -1;
    if (renamed != events.cend())
        afterEdit = BenchSupport::medianMs(7, [&] {
            (*renamed)->setLocked(!(*renamed)->locked());
            (*renamed)->setLocked(!(*renamed)->locked());
            recompute();
        });
    const double selectOnly = BenchSupport::medianMs(21, [&] {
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
    std::printf("announcement recomputed after an event's flag changed: %.1f ms\n", afterEdit);
    std::printf("\n");
    checkGoal("first sort of the list by name", events.size(), firstByName, 150);
    checkGoal("announcement recomputed", events.size(), announce, 15);
    return 0;
}
