// Loads vdirs of 1,000 and 10,000 cards (about 320 bytes each, every tenth with a photo of
// about 20 KB) through the vCard address book, makes and lists their events, and prints the
// times next to the floor of the same run: every file opened, read whole and closed with plain
// system calls, spread over the same threads as the book's reading. Also the time of a reload after one card changed, and the memory the loaded book
// holds. With khard installed, its "birthdays" on the same vdir is timed for scale.
//
//   bench_addressbook [--no-khard] [card counts...]

#include "addressbook/fileaccess.h"
#include "addressbook/vcardaddressbook.h"
#include "benchsupport.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "store/addressbookeventsource.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// The settings of the run, on a file of its own.
static std::unique_ptr<SettingsStore> g_settings;

namespace {

struct Load
{
    double ms = 0;
    QMEventList events;
};

// The book loaded last; its events hold on to it.
std::unique_ptr<VCardAddressBook> g_book;

// Through the event store, as the application loads them: the store asks its source, which
// reads the address book.
Load loadAndList(VCardAddressBook** out, const QString& dir)
{
    QElapsedTimer t;
    t.start();
    g_book = std::make_unique<VCardAddressBook>(QStringList{dir});
    VCardAddressBook* book = g_book.get();
    NotificationCenter hub;
    QMEvents store(true, {(*g_settings), hub,
                          std::make_shared<AddressBookPeopleSource>(
                              [book]() -> AddressBook& { return *book; })});
    const QMEventList events = store.events();
    qint64 check = 0;
    for (const QMEventPtr& e : events)
        check += e->name().size() + e->dateComponents()->day + (e->active() ? 1 : 0);
    *out = book;
    if (check < 0)
        return {};
    return {t.nsecsElapsed() / 1e6, events};
}

// What any reader of the folder must at least do, with the book's own parallelism: list it,
// and open, read and close every card file.
double floorMs(const QString& dir, qint64* bytes)
{
    QElapsedTimer t;
    t.start();
    const QByteArray folder = QFile::encodeName(dir);
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    const int dirfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::atomic<qint64> total{0};
    FileAccess::inParallel(qsizetype(names.size()), [&](qsizetype i) {
        const int fd = ::openat(dirfd, names[size_t(i)].c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char buffer[1 << 16];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            total += n;
        ::close(fd);
    });
    ::close(dirfd);
    *bytes = total;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool withKhard = !app.arguments().contains(QStringLiteral("--no-khard"));
    QList<int> counts;
    for (const QString& a : app.arguments().mid(1))
        if (a.toInt() > 0)
            counts.append(a.toInt());
    if (counts.isEmpty())
        counts = {1000, 10000};
    QTemporaryDir root;
    g_settings = (std::make_unique<SettingsStore>(root.filePath(QStringLiteral("s.conf"))));
    Defaults::registerDefaults(*g_settings);

    std::printf("%-8s %10s %10s %7s %11s %10s %10s %10s %11s\n", "cards", "floor ms", "load ms",
                "ratio", "reload ms", "rss +MB", "peak MB", "events", "khard ms");
    for (const int count : std::as_const(counts)) {
        const QString dir = BenchSupport::makeVdir(root.path(), count);
        qint64 bytes = 0;
        floorMs(dir, &bytes); // warm the page cache
        double floor = 1e9;
        for (int i = 0; i < 3; ++i)
            floor = std::min(floor, floorMs(dir, &bytes));
        malloc_trim(0);
        const double before = BenchSupport::rssMb();

        double best = 1e9;
        VCardAddressBook* book = nullptr;
        QMEventList events; // of the last book, which stays loaded
        for (int i = 0; i < 3; ++i) {
            events.clear();
            g_book.reset();
            malloc_trim(0);
            Load l = loadAndList(&book, dir);
            best = std::min(best, l.ms);
            events = std::move(l.events);
        }
        malloc_trim(0);
        const double held = BenchSupport::rssMb() - before;

        const QString one = dir + QStringLiteral("/card-000007.vcf");
        QFile f(one);
        f.open(QIODevice::WriteOnly);
        f.write(BenchSupport::card(7).replace("Lastname", "Changed"));
        f.close();
        QElapsedTimer t;
        t.start();
        const bool changed = book->reload({one}, false);
        const double reload = t.nsecsElapsed() / 1e6;

        const double khard = withKhard ? BenchSupport::khardBirthdaysMs(root.path(), dir) : -1;
        std::printf("%-8d %10.1f %10.1f %7.2f %11.2f %10.1f %10.1f %10lld %11.0f%s\n", count, floor,
                    best, best / floor, reload, held, BenchSupport::peakMb(),
                    qlonglong(events.size()), khard, changed ? "" : "  (reload saw no change!)");
        std::fflush(stdout);
        events.clear();
        g_book.reset();
    }
    std::printf(
        "floor: list the folder, open, read and close every file, on the book's threads, best of "
        "3, warm cache\n"
        "load: VCardAddressBook over the vdir, then every event made and its name, date and flag "
        "read\n"
        "reload: one file rewritten, VCardAddressBook::reload of that path\n"
        "rss: held by the loaded book and its events, above the run before loading\n");
    return 0;
}
