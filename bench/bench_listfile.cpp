// Writes and reads back list files of 1,000, 10,000 and 100,000 birthdays and prints the
// times, the peak memory and the file size, next to the floor of the same run: libplist's own
// parse of the same file plus a walk over all its nodes. Build in Release.

#include "model/birthday.h"
#include "platform/filereading.h"
#include "benchsupport.h"
#include "store/listfilecoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <plist/plist.h>

namespace {

// Peak resident memory since the last reset, above what was resident at the reset (kB).
class PeakMemory
{
public:
    void reset()
    {
        // Hand freed memory back first, so that the peak counts only what the phase holds.
        malloc_trim(0);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        m_base = field("VmRSS:");
    }
    long aboveBase() const { return field("VmHWM:") - m_base; }

private:
    static long field(const char* name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(name))
                return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLong();
        return 0;
    }
    long m_base = 0;
};

struct Measure
{
    double seconds = 1e30;
    long peakKb = 0;
};

// The best of several runs; `prepare` runs before each, outside the clock.
Measure best(int runs, const std::function<void()>& work, const std::function<void()>& prepare = {})
{
    Measure m;
    PeakMemory peak;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        peak.reset();
        QElapsedTimer t;
        t.start();
        work();
        m.seconds = qMin(m.seconds, double(t.nsecsElapsed()) / 1e9);
        m.peakKb = qMax(m.peakKb, peak.aboveBase());
    }
    return m;
}

ListFileCoding::BirthdayList makeBirthdays(int n)
{
    ListFileCoding::BirthdayList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        const qint64 year = i % 7 == 0 ? DateComponents::Undefined : 1920 + i % 90;
        list.append(Birthday::birthdayWithName(QStringLiteral("Person number %1").arg(i),
                                               DateComponents(year, 1 + i % 12, 1 + i % 28),
                                               i % 5 != 0, i % 11 == 0));
    }
    return list;
}


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%9s %10s %9s %10s %9s %10s %9s %10s %9s %7s\n", "birthdays", "file bytes",
                "write s", "write kB", "read s", "read kB", "floor s", "floor kB", "read/flr",
                "check");
    double write10k = 0;
    double write100k = 0;
    double worstRatio = 0;
    QMap<int, QString> floorParts;
    double ratioWithoutFree = 0;
    for (const int n : {1000, 10000, 100000}) {
        // Best of several runs: this machine is shared, and single runs vary by a third.
        const int runs = n >= 100000 ? 7 : 15;
        const ListFileCoding::BirthdayList birthdays = makeBirthdays(n);
        const QString path = dir.filePath(QStringLiteral("bench%1.birthdays").arg(n));

        const Measure write = best(runs, [&] {
            const QByteArray data = ListFileCoding::encode(birthdays);
            QSaveFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
                std::abort();
        });
        const qint64 size = QFileInfo(path).size();

        // The read ends with the records built and libplist's tree freed; dropping the records
        // afterwards is not part of it.
        qsizetype readCount = 0;
        std::optional<ListFileCoding::Decoded> kept;
        const Measure read = best(
            runs,
            [&] {
                const auto data =
                    FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
                kept = ListFileCoding::decodeKeyed(*data, nullptr);
                if (!kept)
                    std::abort();
                readCount = kept->birthdays.size();
            },
            [&] { kept.reset(); });
        kept.reset();

        // The floor's parts, from its fastest run: reading the file, parsing, walking, freeing.
        quint64 nodes = 0;
        double parts[4] = {0, 0, 0, 0};
        double fastest = 1e30;
        const Measure floor = best(runs, [&] {
            QElapsedTimer t;
            t.start();
            double now[4];
            const auto data =
                FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
            now[0] = double(t.nsecsElapsed()) / 1e9;
            plist_t root = nullptr;
            plist_from_memory(data->constData(), uint32_t(data->size()), &root);
            now[1] = double(t.nsecsElapsed()) / 1e9;
            nodes = BenchSupport::walk(root);
            now[2] = double(t.nsecsElapsed()) / 1e9;
            plist_free(root);
            now[3] = double(t.nsecsElapsed()) / 1e9;
            if (now[3] < fastest) {
                fastest = now[3];
                parts[0] = now[0];
                for (int k = 1; k < 4; ++k)
                    parts[k] = now[k] - now[k - 1];
            }
        });

        const bool same = readCount == n && nodes > quint64(n);
        const double ratio = read.seconds / floor.seconds;
        worstRatio = n == 100000 ? ratio : worstRatio;
        if (n == 100000)
            ratioWithoutFree = read.seconds / (parts[0] + parts[1] + parts[2]);
        if (n == 10000)
            write10k = write.seconds;
        if (n == 100000)
            write100k = write.seconds;
        std::printf("%9d %10lld %9.4f %10ld %9.4f %10ld %9.4f %10ld %9.2f %7s\n", n, qint64(size),
                    write.seconds, write.peakKb, read.seconds, read.peakKb, floor.seconds,
                    floor.peakKb, ratio, same ? "ok" : "WRONG");
        floorParts[n] = QStringLiteral("file %1 s, parse %2 s, walk of %3 nodes %4 s, free %5 s")
                            .arg(parts[0], 0, 'f', 4)
                            .arg(parts[1], 0, 'f', 4)
                            .arg(nodes)
                            .arg(parts[2], 0, 'f', 4)
                            .arg(parts[3], 0, 'f', 4);
    }
    std::printf("\n");
    for (auto it = floorParts.cbegin(); it != floorParts.cend(); ++it)
        std::printf("floor of %d: %s\n", it.key(), qPrintable(it.value()));
    std::printf("\nread of 100,000 / floor: %.2f (goal at most 1.50)\n", worstRatio);
    // Our read must free libplist's tree as well; against the floor without that free:
    std::printf("read of 100,000 / (file + parse + walk, no free): %.2f\n", ratioWithoutFree);
    std::printf(
        "write of 100,000: %.3f s (goal under 0.300 s); 100,000 / 10,000: %.1f (goal at most 12)\n",
        write100k, write100k / write10k);
    return 0;
}
