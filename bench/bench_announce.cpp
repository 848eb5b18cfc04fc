// The announcement: recomputing the selection and every cell text for 10,000 and 100,000
// events, next to the floor of looking once at each event's date; and `quillmere --print` as a
// whole process on a list file of 10,000 birthdays plus a vdir of 10,000 cards, next to the
// floors of the same run (libplist's parse and walk of that list file, reading those cards
// line by line). `birthday -W 10` and `khard birthdays` on the same people, for comparison.
// Build in Release.

#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "benchsupport.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// The settings of the run, on a file of its own.
static std::unique_ptr<SettingsStore> g_settings;

namespace {

using BenchSupport::bestMs;

// The generator has a constant seed, so calls with the same count in one build give the same
// people, and the store and the text file can be filled from equal data. The index in each name
// keeps the names distinct.
QMEventList birthdays(int count)
{
    QRandomGenerator random(7);
    QMEventList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Every seventeenth person (0, 17, 34 and so on) has no year and draws no number for it;
        // the others get 1930 to 2019.
        const qint64 year = i % 17 == 0 ? DateComponents::Undefined : 1930 + random.bounded(90);
        // Days stop at 28, so each drawn day exists in every month and 29 February never occurs.
        // With 10,000 people, the third argument is false for 500 of them and the last is true for
        // 20.
        list.append(Birthday::birthdayWithName(
            QStringLiteral("Person %1").arg(i),
            DateComponents(year, 1 + random.bounded(12), 1 + random.bounded(28)), i % 20 != 0,
            i % 500 == 0));
    }
    return list;
}

// Times three passes over one filled store: selection with cell texts, selection alone, and a bare
// walk over the events as the floor. Filling the store stays outside the timing.
void selectionAndCells()
{
    std::printf("%-8s %12s %12s %12s %10s %8s\n", "events", "floor ms", "select ms", "select+cells",
                "rows", "goal ms");
    // Taken once, so that both sizes and all repetitions select from the same last check, three
    // days back.
    const QDateTime lastCheck = Clock::now().addDays(-3);
    for (const int count : {10000, 100000}) {
        NotificationCenter hub;
        QMEvents store(false, {(*g_settings), hub});
        store.addBirthdays(birthdays(count), true);
        AnnounceTableModel model(*g_settings);
        qsizetype rows = 0;
        // This time includes the selection, so the cost of the cells alone is the difference from
        // the next figure.
        const double ms = bestMs(30, [&] {
            const QMEventList selection = AnnounceSelection::birthdaysToAnnounce(
                store, QMEvent::currentDateComponents(), lastCheck);
            model.makeColumns(selection);
            rows = model.rowCount();
        });
        // The size is stored in rows so that the result is used; the printed row count is
        // therefore that of the last selection made here.
        const double selectOnly = bestMs(30, [&] {
            rows = AnnounceSelection::birthdaysToAnnounce(store, QMEvent::currentDateComponents(),
                                                          lastCheck)
                       .size();
        });
        // The sum gives the walk a result that is used later: it decides whether a "!" is printed,
        // which needs a negative total.
        qint64 sum = 0;
        const double floor = bestMs(30, [&] {
            for (const QMEventPtr& e : store.events())
                sum += e->dateComponents()->day;
        });
        std::printf("%-8d %12.3f %12.3f %12.3f %10lld %8s%s\n", count, floor, selectOnly, ms,
                    qlonglong(rows), count == 10000 ? "1" : "12", sum < 0 ? "!" : "");
    }
}

// Writes one "name=dd/mm/yyyy" line per person, with day and month padded to two digits: 5 March
// 1984 becomes "=05/03/1984" after the name, and just "=05/03" without a year.
void writeBirthdayFile(const QString& path, const QMEventList& list)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (const QMEventPtr& e : list) {
        const DateComponents d = *e->dateComponents();
        QByteArray line = e->name().toUtf8() + '=' +
                          QByteArray::number(d.day).rightJustified(2, '0') + '/' +
                          QByteArray::number(d.month).rightJustified(2, '0');
        if (d.hasYear())
            line += '/' + QByteArray::number(d.year);
        f.write(line + '\n');
    }
}

// Builds a complete data folder in a temporary directory, measures the two floors on it, then runs
// the programs on the same people. The directory and its contents go when the function returns.
void wholePrint()
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("data"));
    const QString config = root.filePath(QStringLiteral("config"));
    QDir().mkpath(data + QStringLiteral("/Quillmere"));
    QDir().mkpath(config);
    const QString listPath = data + QStringLiteral("/Quillmere/Quillmere.birthdays");
    const QMEventList people = birthdays(10000);
    {
        NotificationCenter hub;
        QMEvents store(false, {(*g_settings), hub});
        store.addBirthdays(people, true);
        store.saveFilename(listPath);
    }
    const QString made = BenchSupport::makeVdir(data, 10000);
    // The folder gets its final name before anything is measured, so the floor, the print run and
    // khard all read the same cards.
    QDir().rename(made, data + QStringLiteral("/contacts"));
    const QString vdir = data + QStringLiteral("/contacts");
    writeBirthdayFile(root.filePath(QStringLiteral("birthdays.txt")), people);

    qint64 lines = 0;
    BenchSupport::vdirFloorMs(vdir, &lines); // warm the page cache
    double vdirFloor = 1e30;
    for (int r = 0; r < 5; ++r)
        vdirFloor = std::min(vdirFloor, BenchSupport::vdirFloorMs(vdir, &lines));
    QFile list(listPath);
    list.open(QIODevice::ReadOnly);
    // Read before the timer starts, so the list floor holds parsing and walking but no file
    // access.
    const QByteArray bytes = list.readAll();
    double listFloor = 1e30; // parse and walk; the free is not part of the floor
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        plist_t tree = nullptr;
        plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &tree);
        BenchSupport::walk(tree);
        listFloor = std::min(listFloor, t.nsecsElapsed() / 1e6);
        plist_free(tree);
    }

    // Display variables, every XDG_ variable and HOME are dropped from the inherited environment,
    // so the values added below are the only ones and the child sees the made folders instead of
    // the user's own.
    QStringList env;
    for (const QString& e : QProcessEnvironment::systemEnvironment().toStringList())
        if (!e.startsWith(QLatin1String("DISPLAY=")) &&
            !e.startsWith(QLatin1String("WAYLAND_DISPLAY=")) &&
            !e.startsWith(QLatin1String("QT_QPA_PLATFORM=")) &&
            !e.startsWith(QLatin1String("XDG_")) && !e.startsWith(QLatin1String("HOME=")))
            env << e;
    env << QStringLiteral("XDG_CONFIG_HOME=") + config << QStringLiteral("XDG_DATA_HOME=") + data
        << QStringLiteral("HOME=") + root.path();

    BenchSupport::Child print;
    for (int r = 0; r < 5; ++r) {
        const BenchSupport::Child c =
            BenchSupport::runChild(QStringLiteral(QM_QUILLMERE_BINARY), {"--print"}, env);
        // A negative time means that no run is kept yet. The whole result is copied, so the peak
        // memory and exit code printed belong to the fastest run and are not the worst of the
        // five.
        if (print.ms < 0 || c.ms < print.ms)
            print = c;
    }
    const double floors = listFloor + vdirFloor;
    std::printf("\nquillmere --print, 10,000 birthdays + 10,000 cards (best of 5):\n");
    std::printf(
        "  floors: list file %.1f ms (parse + walk) + vdir %.1f ms (%lld lines) = %.1f ms\n",
        listFloor, vdirFloor, qlonglong(lines), floors);
    std::printf("  print: %.1f ms, %.2f x the floors (goal at most 2), peak %.1f MB (goal under "
                "60), exit %d\n",
                print.ms, print.ms / floors, print.peakMb, print.status);

    const QString birthday = QStandardPaths::findExecutable(QStringLiteral("birthday"));
    if (!birthday.isEmpty()) {
        // Run once, unlike the print above, so this figure carries more noise.
        const BenchSupport::Child b = BenchSupport::runChild(
            birthday, {"-W", "10", "-f", root.filePath(QStringLiteral("birthdays.txt"))}, env);
        std::printf("  birthday -W 10 on the 10,000 birthdays: %.1f ms, peak %.1f MB\n", b.ms,
                    b.peakMb);
    } else {
        std::printf("  birthday (Debian package) not installed\n");
    }
    const double khard = BenchSupport::khardBirthdaysMs(root.path(), vdir);
    if (khard >= 0)
        std::printf("  khard birthdays on the 10,000 cards: %.1f ms\n", khard);
    else
        std::printf("  khard not installed\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settingsDir;
    g_settings =
        (std::make_unique<SettingsStore>(settingsDir.filePath(QStringLiteral("bench.conf"))));
    // The defaults must be registered before the stores and the table model are made on these
    // settings.
    Defaults::registerDefaults(*g_settings);
    selectionAndCells();
    if (!app.arguments().contains(QStringLiteral("--no-print")))
        wholePrint();
    // The goals are only printed beside the figures; the exit code does not depend on them.
    return 0;
}
