// Writes and reads back list files of 1,000, 10,000 and 100,000 birthdays and prints the
// times, the peak memory and the file size, next to the floor of the same run: reading the
// file's bytes and building the same records from values at hand. The read through libplist's
// tree, which the XML form still takes, is shown beside it. Then crafted files whose objects
// refer to each other over three levels, refused or read, and a large XML file. Build in
// Release.

#include "benchsupport.h"
#include "model/birthday.h"
#include "formats/archive/binaryplistwriter.h"
#include "formats/archive/keyedunarchiver.h"
#include "formats/archive/plistcheck.h"
#include "platform/filereading.h"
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

// The records of a list, built again from names and dates at hand: what any reader must do
// once it has found them in the file.
struct Parts
{
    std::vector<QByteArray> names;
    std::vector<DateComponents> dates;
    std::vector<std::pair<bool, bool>> flags;
};

Parts partsOf(const ListFileCoding::BirthdayList& list)
{
    Parts p;
    for (const auto& b : list) {
        p.names.push_back(b->name().toUtf8());
        p.dates.push_back(*b->dateComponents());
        p.flags.push_back({b->active(), b->locked()});
    }
    return p;
}

// The same decoding as decodeKeyed, through libplist's tree.
qsizetype readThroughLibplist(const QByteArray& data)
{
    ListFileCoding::BirthdayList built;
    const auto root = KeyedUnarchiver::decodeRootThroughLibplist(
        data, QStringLiteral("Birthday"),
        [&](KeyedDecoder& decoder) { built.append(Birthday::initWithCoder(decoder)); }, nullptr);
    malloc_trim(0);
    return root ? built.size() : -1;
}

// An empty list whose object table also holds three levels of arrays, each holding the one
// below `fan` times, padded with text to about `bytes`.
QByteArray threeLevelFile(int fan, qsizetype bytes)
{
    BinaryPlistWriter w;
    const auto null = w.addString(QStringLiteral("$null"));
    auto level = w.addString(QStringLiteral("x"));
    for (int k = 0; k < 3; ++k)
        level = w.addArray(std::vector<BinaryPlistWriter::Ref>(size_t(fan), level));
    const auto padding = w.addUnsharedString(QString(bytes - 200, u'p'));
    const auto name = w.addString(QStringLiteral("NSArray"));
    const auto cls = w.addDict({{w.addString(QStringLiteral("$classname")), name},
                                {w.addString(QStringLiteral("$classes")), w.addArray({name})}});
    const auto list = w.addDict({{w.addString(QStringLiteral("NS.objects")), w.addArray({})},
                                 {w.addString(QStringLiteral("$class")), w.addUid(2)}});
    const auto objects = w.addArray({null, list, cls, level, padding});
    const auto top = w.addDict({{w.addString(QStringLiteral("root")), w.addUid(1)}});
    return w.finish(w.addDict(
        {{w.addString(QStringLiteral("$archiver")), w.addString(QStringLiteral("NSKeyedArchiver"))},
         {w.addString(QStringLiteral("$top")), top},
         {w.addString(QStringLiteral("$objects")), objects}}));
}

// An XML keyed archive of about `bytes`: a list of `n` records, one name each.
QByteArray xmlFile(qsizetype bytes)
{
    QByteArray head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string>"
        "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer>"
        "</dict></dict><key>$objects</key><array><string>$null</string>";
    QByteArray records;
    QByteArray list = "<dict><key>NS.objects</key><array>";
    const QByteArray classes = "<dict><key>$classname</key><string>NSArray</string></dict>"
                               "<dict><key>$classname</key><string>Birthday</string></dict>";
    // $objects: 0 $null, 1 the list, 2 and 3 the classes, then record, name, record, name...
    int n = 0;
    while (head.size() + records.size() + list.size() + 200 < bytes) {
        const int id = 4 + 2 * n;
        list += "<dict><key>CF$UID</key><integer>" + QByteArray::number(id) + "</integer></dict>";
        records += "<dict><key>name</key><dict><key>CF$UID</key><integer>" +
                   QByteArray::number(id + 1) +
                   "</integer></dict><key>active</key><true/><key>$class</key><dict><key>CF$UID"
                   "</key><integer>3</integer></dict></dict><string>P" +
                   QByteArray::number(n) + "</string>";
        ++n;
    }
    list += "</array><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict></dict>";
    return head + list + classes + records + "</array></dict></plist>\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (app.arguments().contains(QStringLiteral("--profile-read"))) {
        // Only the read of 100,000, again and again: for a profiler.
        const QString path = dir.filePath(QStringLiteral("profile.birthdays"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(ListFileCoding::encode(makeBirthdays(100000))) < 0)
            return 1;
        f.close();
        double fileS = 1e9, checkS = 1e9, readS = 1e9;
        std::optional<ListFileCoding::Decoded> kept;
        for (int i = 0; i < 20; ++i) {
            // As the table's read runs: the last records dropped and their memory handed back
            // outside the clock, the records of this read kept beyond it.
            kept.reset();
            malloc_trim(0);
            QElapsedTimer t;
            t.start();
            const auto data =
                FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
            fileS = qMin(fileS, t.nsecsElapsed() / 1e9);
            t.restart();
            QString reason;
            if (!PlistCheck::isSafeToParse(*data, &reason))
                return 1;
            checkS = qMin(checkS, t.nsecsElapsed() / 1e9);
            t.restart();
            kept = ListFileCoding::decodeKeyed(*data, nullptr);
            if (!kept)
                return 1;
            readS = qMin(readS, t.nsecsElapsed() / 1e9);
        }
        std::printf("file %.4f s, check %.4f s, check and decode %.4f s\n", fileS, checkS, readS);
        return 0;
    }
    std::printf("%9s %10s %8s %8s %8s %8s %8s %8s %8s %9s %9s %6s\n", "birthdays", "file bytes",
                "write s", "write MB", "read s", "read MB", "floor s", "floor MB", "read/flr",
                "libplist s", "libplist MB", "check");
    double write10k = 0, write100k = 0, read100k = 0, peak100k = 0, ratio100k = 0;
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

        // The read ends with the records built; dropping them afterwards is not part of it.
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
        bool same = readCount == n;
        for (qsizetype i = 0; same && i < readCount; ++i) {
            const auto got = *kept->birthdays.at(i)->dateComponents();
            const auto want = *birthdays.at(i)->dateComponents();
            same = kept->birthdays.at(i)->name() == birthdays.at(i)->name() &&
                   got.year == want.year && got.month == want.month && got.day == want.day &&
                   kept->birthdays.at(i)->active() == birthdays.at(i)->active();
        }
        kept.reset();

        const Parts parts = partsOf(birthdays);
        ListFileCoding::BirthdayList rebuilt;
        const Measure floor = best(
            runs,
            [&] {
                const auto data =
                    FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
                if (!data || data->size() != size)
                    std::abort();
                rebuilt.reserve(n);
                for (size_t i = 0; i < parts.names.size(); ++i)
                    rebuilt.append(Birthday::birthdayWithName(QString::fromUtf8(parts.names[i]),
                                                              parts.dates[i], parts.flags[i].first,
                                                              parts.flags[i].second));
            },
            [&] { rebuilt = {}; });
        rebuilt = {};

        qsizetype libplistCount = 0;
        const Measure libplist = best(n >= 100000 ? 3 : runs, [&] {
            const auto data =
                FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
            libplistCount = readThroughLibplist(*data);
        });
        same = same && libplistCount == n;

        const double ratio = read.seconds / floor.seconds;
        if (n == 10000)
            write10k = write.seconds;
        if (n == 100000) {
            write100k = write.seconds;
            read100k = read.seconds;
            peak100k = read.peakKb / 1024.0;
            ratio100k = ratio;
        }
        std::printf("%9d %10lld %8.4f %8.1f %8.4f %8.1f %8.4f %8.1f %8.2f %9.4f %9.1f %6s\n", n,
                    qint64(size), write.seconds, write.peakKb / 1024.0, read.seconds,
                    read.peakKb / 1024.0, floor.seconds, floor.peakKb / 1024.0, ratio,
                    libplist.seconds, libplist.peakKb / 1024.0, same ? "ok" : "WRONG");
    }
    std::printf("\nread of 100,000: %.3f s (goal under 0.250 s), %.1f MB peak (goal under 60 MB), "
                "%.2f x the floor (goal at most 2)\n",
                read100k, peak100k, ratio100k);
    std::printf(
        "write of 100,000: %.3f s (goal under 0.300 s); 100,000 / 10,000: %.1f (goal at most 12)\n",
        write100k, write100k / write10k);

    // Crafted files: refused by the check, or read without ever being expanded.
    std::printf("\n%-44s %10s %8s %8s %s\n", "crafted file", "bytes", "s", "peak MB", "result");
    struct Crafted
    {
        const char* what;
        int fan;
        qsizetype bytes;
    };
    const Crafted crafted[] = {
        {"three levels of 317, 8 MB (old bound: 3 GB)", 317, 8 << 20},
        {"three levels of 500, 32 MB", 500, 32 << 20},
        {"three levels of 200, 8 MB (under the bound)", 200, 8 << 20},
        {"three levels of 317, 32 MB (under the bound)", 317, 32 << 20},
    };
    // Each file read from disk and decoded, as opening it does: the figures include the bytes.
    auto readFromDisk = [&](const char* what, const QByteArray& bytes, bool xml) {
        const QString path = dir.filePath(QStringLiteral("crafted.birthdays"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
        f.close();
        std::optional<ListFileCoding::Decoded> decoded;
        QMError error;
        const Measure m = best(
            3,
            [&] {
                const auto data =
                    FileReading::readRegularFile(path, FileReading::ListFileLimit, nullptr);
                decoded = ListFileCoding::decodeKeyed(*data, &error);
            },
            [&] { decoded.reset(); });
        const QString result =
            !decoded ? QStringLiteral("refused: ") + error.detail
            : xml    ? QStringLiteral("read: %1 records").arg(decoded->birthdays.size())
                     : QStringLiteral("read: an empty list");
        std::printf("%-44s %10lld %8.4f %8.1f %s\n", what, qint64(bytes.size()), m.seconds,
                    m.peakKb / 1024.0, qPrintable(result));
    };
    for (const Crafted& c : crafted)
        readFromDisk(c.what, threeLevelFile(c.fan, c.bytes), false);
    readFromDisk("XML through libplist, 8 MB", xmlFile(qsizetype(8) << 20), true);
    readFromDisk("XML through libplist, 32 MB", xmlFile(qsizetype(32) << 20), true);
    return 0;
}
