// The application left running for years (bench_soak): the whole desktop application built
// offscreen with its real parts (settings, store, address book on the vdir, announcement with
// its tray and attention seams, list window) over a copy of a bench_dataset data set, then
// ROUNDS rounds of a new day (the clock moved on by a day, then one tick of the day watch)
// and a card rewritten by another program (replaced by rename, as sync tools do, and read
// again through the folder watcher).
//
// Memory is sampled after every round: resident memory (/proc/self/statm), with and without
// mapped files, and the heap in use (mallinfo2). What is announced changes with the season,
// and the heap with it, so each block of 100 rounds is summed up by the median of its
// samples. Goal: no growth, that is the median of the last 100 rounds within 2 MB of the
// median of the first 100, for the heap in use and for resident memory without mapped files
// (font files come in page by page as names in new scripts are drawn). The time per day
// change and per reload is printed next to floors of the same run. Build in Release; run
// offscreen.
//
//   bench_soak DATASET [ROUNDS]      (DATASET: the OUT folder of bench_dataset; ROUNDS 1000)

#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "app/commandline.h"
#include "app/daywatch.h"
#include "app/desktopwindows.h"
#include "desktop/desktoplauncher.h"
#include "app/maincontroller.h"
#include "app/memoryrelease.h"
#include "benchsupport.h"
#include "addressbook/combinedaddressbook.h"
#include "addressbook/vcardaddressbook.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "formats/vcard/vcardfile.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BlockRounds = 100;
constexpr double GoalMb = 2.0;

struct Memory
{
    double rssMb = 0;
    // Resident but not backed by a file: what the program holds itself. Mapped files (fonts,
    // libraries) come in page by page as new glyphs and code are used, and the system may
    // drop them at any time.
    double anonMb = 0;
    double heapMb = 0;
};

// Resident and file-backed resident memory from /proc/self/statm, in MB.
std::pair<double, double> residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> fields = f.readAll().split(' ');
    const double page = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return fields.size() > 2
               ? std::pair(fields.at(1).toDouble() * page, fields.at(2).toDouble() * page)
               : std::pair(0.0, 0.0);
}

Memory memoryNow()
{
    // What the rounds gave up but Qt deletes later is not growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const struct mallinfo2 m = mallinfo2();
    const auto [resident, shared] = residentMb();
    return {resident, resident - shared, double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0)};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.sliced(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Another program's edit of one card: its birthday moves to the next day of the month (same
// size, so the data set itself never grows), written beside the card and renamed over it.
bool rewriteCard(const QString& path, QString* error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    QByteArray bytes = in.readAll();
    in.close();
    const qsizetype bday = bytes.indexOf("\r\nBDAY:");
    const qsizetype end = bday < 0 ? -1 : bytes.indexOf("\r\n", bday + 2);
    if (end < 0) {
        *error = QStringLiteral("no BDAY line");
        return false;
    }
    const int day = bytes.mid(end - 2, 2).toInt();
    bytes.replace(end - 2, 2, QByteArray::number(day % 28 + 1).rightJustified(2, '0'));
    const QString temporary = path + QStringLiteral(".soak.tmp");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
        *error = out.errorString();
        return false;
    }
    out.close();
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData())) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    return true;
}

// Runs the event loop until the address book has taken the change in (or 10 s went by), then
// until nothing is left to do.
bool waitForReload(AddressBook& book)
{
    QEventLoop loop;
    bool seen = false;
    const QMetaObject::Connection c =
        QObject::connect(&book, &AddressBook::changedExternally, &loop, [&] {
            seen = true;
            loop.quit();
        });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    QCoreApplication::processEvents();
    return seen;
}

struct Block
{
    std::vector<double> rss, anon, heap, day, reload;

    void add(const Memory& m, double dayMs, double reloadMs)
    {
        rss.push_back(m.rssMb);
        anon.push_back(m.anonMb);
        heap.push_back(m.heapMb);
        day.push_back(dayMs);
        reload.push_back(reloadMs);
    }
    Memory medianMemory() const { return {median(rss), median(anon), median(heap)}; }
};

void printRow(const QString& label, const Memory& m, const Memory& start, double heapMax,
              double dayMs, double reloadMs)
{
    std::printf("%-10s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f", qPrintable(label), m.rssMb, m.anonMb,
                m.anonMb - start.anonMb, m.heapMb, m.heapMb - start.heapMb, heapMax);
    if (dayMs >= 0)
        std::printf(" %10.2f %10.2f", dayMs, reloadMs);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application's folders are a copy of the data set's: cards are rewritten.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    CommandLine::setUpApplication();
    const QStringList args = app.arguments();
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 1000;
    if (args.size() < 2 || rounds <= 0) {
        std::fprintf(stderr, "usage: bench_soak DATASET [ROUNDS]\n");
        return 2;
    }
    const QString dataset = QDir(args.at(1)).absolutePath();
    if (!copyTree(dataset + QStringLiteral("/data"), home.filePath(QStringLiteral("data")))) {
        std::fprintf(stderr, "bench_soak: cannot copy the data set %s\n", qPrintable(dataset));
        return 1;
    }
    const QString contacts = home.filePath(QStringLiteral("data/contacts"));
    const QStringList cards = QDir(contacts).entryList({QStringLiteral("*.vcf")}, QDir::Files);
    if (cards.isEmpty()) {
        std::fprintf(stderr, "bench_soak: no cards in %s\n", qPrintable(contacts));
        return 1;
    }

    const QDateTime start = QDateTime::currentDateTimeUtc();
    Clock::setFixedNow(start);
    QApplication::setQuitOnLastWindowClosed(false);
    Application::Parts parts;
    // The real windows, and a desktop that starts nothing.
    parts.launcher = std::make_unique<NoDesktopLauncher>();
    parts.dialogs = std::make_unique<HeadlessDialogs>();
    Application application(std::move(parts));
    MainController controller(application, std::make_unique<DesktopWindows>(application));
    // The release of freed memory after each refresh is part of the rounds; its share is shown.
    std::vector<double> releaseMs;
    controller.memoryRelease().setReleaser([&releaseMs] {
        QElapsedTimer t;
        t.start();
        MemoryRelease::releaseFreedMemory();
        releaseMs.push_back(t.nsecsElapsed() / 1e6);
    });
    controller.applicationDidFinishLaunching();
    controller.showAllBirthdays();
    QCoreApplication::processEvents();
    QMEvents& store = controller.application().events();
    AddressBook& book = application.addressBook();
    // The real quiet period waits 300 ms for a burst to end; one rename is the whole burst.
    if (auto* combined = dynamic_cast<CombinedAddressBook*>(&book))
        for (AddressBook* part : combined->books())
            if (auto* vcards = dynamic_cast<VCardAddressBook*>(part))
                vcards->setQuietPeriod(0);
    std::printf("bench_soak: %lld events (%lld cards), %d rounds of a new day and a card "
                "rewritten outside\n\n",
                qlonglong(store.count()), qlonglong(book.people().size()), rounds);
    std::printf("%-10s %8s %8s %8s %8s %8s %8s %10s %10s\n", "rounds", "rss MB", "anon MB",
                "anon +MB", "heap MB", "heap +MB", "heap max", "day ms", "reload ms");
    std::printf("(medians of each block's samples; anon: resident without mapped files; +MB "
                "against before the first round)\n");

    const Memory before = memoryNow();
    printRow(QStringLiteral("before"), before, before, before.heapMb, -1, -1);
    Block block, first, last, all;
    int failures = 0;
    for (int round = 1; round <= rounds; ++round) {
        QElapsedTimer t;
        t.start();
        Clock::setFixedNow(start.addDays(round));
        controller.dayWatch().checkIfDayOrScreenChanged();
        QCoreApplication::processEvents();
        const double dayMs = t.nsecsElapsed() / 1e6;

        const QString card = contacts + u'/' + cards.at(int((qint64(round) * 97) % cards.size()));
        QString error;
        t.start();
        if (!rewriteCard(card, &error) || !waitForReload(book)) {
            std::fprintf(stderr, "bench_soak: round %d: %s was not read again %s\n", round,
                         qPrintable(card), qPrintable(error));
            ++failures;
        }
        const double reloadMs = t.nsecsElapsed() / 1e6;
        block.add(memoryNow(), dayMs, reloadMs);

        if (round % BlockRounds == 0 || round == rounds) {
            const double heapMax = *std::max_element(block.heap.begin(), block.heap.end());
            printRow(QStringLiteral("%1-%2").arg(round - int(block.rss.size()) + 1).arg(round),
                     block.medianMemory(), before, heapMax, median(block.day),
                     median(block.reload));
            if (first.rss.empty())
                first = block;
            last = block;
            all.day.insert(all.day.end(), block.day.begin(), block.day.end());
            all.reload.insert(all.reload.end(), block.reload.begin(), block.reload.end());
            block = Block();
        }
    }
    const Memory after = memoryNow();
    printRow(QStringLiteral("after"), after, before, after.heapMb, -1, -1);

    // The floors: what any announcement must redo on a new day, and what reading the one
    // changed file again costs.
    AnnounceTableModel model(application.settings());
    const double selectionMs = BenchSupport::bestMs(10, [&] {
        model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
            store, QMEvent::currentDateComponents(), Clock::now().addDays(-1)));
    });
    const QString card = contacts + u'/' + cards.constFirst();
    const double readMs = BenchSupport::bestMs(10, [&] {
        QFile f(card);
        f.open(QIODevice::ReadOnly);
        VCardFile::parse(f.readAll());
    });

    const Memory firstMedian = first.medianMemory();
    const Memory lastMedian = last.medianMemory();
    const double rssGrowth = lastMedian.rssMb - firstMedian.rssMb;
    const double anonGrowth = lastMedian.anonMb - firstMedian.anonMb;
    const double heapGrowth = lastMedian.heapMb - firstMedian.heapMb;
    const bool kept = anonGrowth < GoalMb && heapGrowth < GoalMb;
    std::printf(
        "\ngrowth from the first %zu rounds to the last %zu (medians): heap in use %+.1f MB, "
        "anonymous resident %+.1f MB (goal: no growth, each under %.0f MB): %s; "
        "resident with mapped files %+.1f MB\n",
        first.rss.size(), last.rss.size(), heapGrowth, anonGrowth, GoalMb, kept ? "met" : "NOT met",
        rssGrowth);
    std::printf("day change: median %.2f ms (floor: the announcement's selection and cells "
                "recomputed, %.2f ms)\n",
                median(all.day), selectionMs);
    std::printf("reload: median %.2f ms, from the rename to the windows up to date (floor: the "
                "card file read and parsed, %.3f ms)\n",
                median(all.reload), readMs);
    std::printf("freed memory handed back after each: median %.2f ms, %zu times\n",
                median(releaseMs), releaseMs.size());
    if (failures)
        std::printf("%d reloads not seen within 10 s\n", failures);
    Clock::reset();
    return failures ? 1 : 0;
}
