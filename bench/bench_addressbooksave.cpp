// Saving one flag change into a large single-file address book (one .vcf holding 2,500 to
// 20,000 cards of about 400 bytes), as the main thread does it: VCardAddressBook::save()
// reads the file, applies the change to its card, checks the rewrite, writes and syncs the new
// file and updates the card's person. Printed with the floor of the same run: reading the file
// and writing and syncing a copy of it. Goal: under 100 ms for 20,000 cards, and linear in the
// cards (20,000 take at most 8 times as long as 2,500, with some room for the noise of a
// shared machine: 10 times).
//
//   bench_addressbooksave [card counts...]

#include "benchsupport.h"
#include "addressbook/vcardaddressbook.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

// The settings of the run, on a file of its own.
static std::unique_ptr<SettingsStore> g_settings;

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");

// Reading the file whole and writing a synced copy: what any save must at least do (ms).
double floorMs(const QString& path)
{
    QElapsedTimer t;
    t.start();
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    QFile out(path + QStringLiteral(".copy"));
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.flush();
    ::fsync(out.handle());
    out.close();
    const double ms = t.nsecsElapsed() / 1e6;
    QFile::remove(out.fileName());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (const QString& a : app.arguments().mid(1))
        if (a.toInt() > 0)
            counts.append(a.toInt());
    if (counts.isEmpty())
        counts = {2500, 5000, 10000, 20000};
    QTemporaryDir root;
    g_settings = (std::make_unique<SettingsStore>(root.filePath(QStringLiteral("s.conf"))));
    Defaults::registerDefaults(*g_settings);

    std::printf("%-8s %10s %10s %8s %8s %12s\n", "cards", "MB", "floor ms", "save ms", "ratio",
                "ms/1k cards");
    QMap<int, double> saves;
    for (const int count : std::as_const(counts)) {
        const QString path = root.filePath(QStringLiteral("all-%1.vcf").arg(count));
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            for (int i = 0; i < count; ++i)
                f.write(BenchSupport::card(i));
        }
        double floor = 1e9;
        for (int i = 0; i < 3; ++i)
            floor = std::min(floor, floorMs(path));
        VCardAddressBook book({path});
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
            const ABPersonPtr p = book.people().at(count / 2);
            p->setValue(qint64(i % 2), Active);
            QElapsedTimer t;
            t.start();
            const bool saved = book.save();
            const double ms = t.nsecsElapsed() / 1e6;
            if (!saved)
                std::printf("save failed!\n");
            best = std::min(best, ms);
        }
        saves.insert(count, best);
        std::printf("%-8d %10.1f %10.1f %8.1f %8.2f %12.2f\n", count, QFileInfo(path).size() / 1e6,
                    floor, best, best / floor, best / (count / 1000.0));
        std::fflush(stdout);
    }
    std::printf("save: one flag changed, VCardAddressBook::save(), best of 5\n"
                "floor: read the file, write and sync a copy, best of 3\n"
                "ratio: save over the floor of the same size\n");
    bool goal = true;
    if (const auto it = saves.constFind(20000); it != saves.cend()) {
        goal = *it < 100;
        std::printf("goal, 20,000 cards under 100 ms: %.1f ms, %s\n", *it, goal ? "met" : "MISSED");
    }
    if (saves.contains(2500) && saves.contains(20000)) {
        const double growth = saves.value(20000) / saves.value(2500);
        const bool linear = growth <= 10;
        goal = goal && linear;
        std::printf("goal, linear: 20,000 / 2,500 cards = %.1f (8 when linear, at most 10): %s\n",
                    growth, linear ? "met" : "MISSED");
    }
    return goal ? 0 : 1;
}
