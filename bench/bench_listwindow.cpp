// The all-birthdays window with 100,000 events: a click on each column header (re-sort and
// repaint of the visible rows) and the refresh after one edited event (its row moves to its new
// place, statistics, repaint), each next to its floor measured in the same run: a stable sort of
// the same number of pointers by a precomputed integer key plus one repaint, and a bare repaint.
// Goals: a header click under 150 ms, a refresh after one change under 5 ms. Build in Release.

#include "addressbook/vcardaddressbook.h"
#include "benchsupport.h"
#include "listwindow/allbirthdayscontroller.h"
#include "listwindow/sortkeys.h"
#include "model/birthday.h"
#include "platform/dialogs.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::bestMs;

QMEventList birthdays(int count)
{
    QRandomGenerator random(11);
    QMEventList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 year = i % 17 == 0 ? DateComponents::Undefined : 1930 + random.bounded(90);
        list.append(Birthday::birthdayWithName(
            QStringLiteral("Person %1").arg(random.bounded(1000000)),
            DateComponents(year, 1 + random.bounded(12), 1 + random.bounded(28),
                           Calendar::gregorian(gmtTimeZone())),
            random.bounded(10) != 0, random.bounded(50) == 0));
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    // Made after the application and the folder, so that it is gone before either.
    SettingsStore settings(home.filePath(QStringLiteral("bench.conf")));
    Defaults::registerDefaults(settings);
    const int count = 100000;
    NotificationCenter hub;
    QMEvents store(false, {settings, hub});
    store.addBirthdays(birthdays(count), true);
    // The book the application would read on these settings.
    VCardAddressBook book(settings.stringArrayForKey(Keys::AddressBookLocations));

    HeadlessDialogs dialogs;
    AllBirthdaysController controller({store, book, dialogs, {}});
    controller.window()->resize(900, 700);
    controller.window()->show();
    QTableView* table = controller.table();
    auto repaint = [&] { table->viewport()->grab(); };
    repaint();

    std::vector<std::pair<int, qsizetype>> keys;
    const QMEventList events = store.events();
    const double sortFloor = bestMs(5, [&] {
        keys.clear();
        QRandomGenerator random(3);
        for (qsizetype i = 0; i < events.size(); ++i)
            keys.emplace_back(int(random.bounded(1000000)), i);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        repaint();
    });
    const double repaintFloor = bestMs(20, repaint);

    std::printf("%d events; floor of a re-sort: %.2f ms, of a repaint: %.2f ms\n", count, sortFloor,
                repaintFloor);
    std::printf("%-16s %12s %10s\n", "header click", "best ms", "goal ms");
    const char* titles[] = {"name", "date", "when", "age", "active", "locked", "store location"};
    double worst = 0;
    for (int column = 0; column < ListColumn::Count; ++column) {
        const double ms = bestMs(5, [&] {
            controller.didClickTableColumn(column);
            repaint();
        });
        worst = std::max(worst, ms);
        std::printf("%-16s %12.2f %10d\n", titles[column], ms, 150);
    }

    // One edited date: the row goes to its new place in the sorted list.
    controller.didClickTableColumn(ListColumn::Date);
    QAbstractItemModel* model = table->model();
    QRandomGenerator random(5);
    auto editOne = [&] {
        const int row = int(random.bounded(count));
        const DateComponents date(1970, 1 + random.bounded(12), 1 + random.bounded(28),
                                  Calendar::gregorian(gmtTimeZone()));
        model->setData(model->index(row, ListColumn::Date), QVariant::fromValue(date),
                       Qt::EditRole);
    };
    const double refreshAlone = bestMs(50, editOne);
    const double refresh = bestMs(50, [&] {
        editOne();
        repaint();
    });
    std::printf("%-16s %12.2f %10d\n", "refresh one", refreshAlone, 5);
    std::printf("%-16s %12.2f %10s\n", " + full repaint", refresh, "-");
    std::printf("worst header click %.2f ms (%.1fx the sort floor); refresh with repaint %.2f ms "
                "(%.1fx a bare repaint)\n",
                worst, worst / sortFloor, refresh, refresh / repaintFloor);
    return 0;
}
