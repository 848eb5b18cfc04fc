// Imports text files of 1,000, 10,000 and 100,000 lines in the form the export writes (name
// first, so every line first tries its name as a date) and prints the times next to the floor
// of the same run: reading the file, decoding it and cutting it into lines and fields, with a
// string made of each name; and that floor with a birthday record made of every line. Then
// one file of 5,000,000 lines, for time and memory, read once to its end and once cancelled at
// the first progress report. Build in Release.

#include "importexport/qmimporter.h"
#include "importexport/textdecoding.h"
#include "model/birthday.h"
#include "platform/filereading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

// A name of letters only, as names are, different for every line.
QByteArray personName(int i)
{
    QByteArray name("Person ");
    do {
        name += char('a' + i % 26);
        i /= 26;
    } while (i > 0);
    return name;
}

// Every fifth line has no year, every seventh is in the locale's own form, every tenth cannot
// be read.
QByteArray makeText(int lines)
{
    QByteArray text;
    text.reserve(qsizetype(lines) * 32);
    for (int i = 0; i < lines; ++i) {
        text += personName(i) + '\t';
        const QByteArray month = QByteArray::number(1 + i % 12);
        const QByteArray day = QByteArray::number(1 + i % 28);
        if (i % 10 == 9)
            text += "?-" + month + '-' + day;
        else if (i % 7 == 6)
            text += month + '/' + day + '/' + QByteArray::number(1930 + i % 80);
        else if (i % 5 == 4)
            text += day + '.' + month + '.';
        else
            text += QByteArray::number(1930 + i % 80) + '-' + month + '-' + day;
        text += '\n';
    }
    return text;
}

double seconds(const std::function<void()>& work, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        best = qMin(best, double(t.nsecsElapsed()) / 1e9);
    }
    return best;
}

// Resident memory and its peak since the last reset (MB); freed memory goes back first.
double residentMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toDouble() /
                   1024;
    return 0;
}

double resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return residentMb("VmRSS:");
}

// With `records`, a birthday is made of every line as well (with one fixed date): the part of
// the import that belongs to the records, not to reading them.
qsizetype floorWork(const QString& path, bool records)
{
    const auto data = FileReading::readRegularFile(path, QMImporter::FileLimit, nullptr);
    const QString text = TextDecoding::decode(*data).text;
    qsizetype names = 0;
    QMEventList birthdays;
    const DateComponents date(1977, 5, 3);
    for (const QStringView line : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0 || line.indexOf(u'\t', tab + 1) >= 0)
            continue;
        QString name = line.first(tab).toString();
        names += name.size() > 0;
        if (records)
            birthdays.append(Birthday::birthdayWithName(name, date, true, false));
    }
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QLocale locale(QStringLiteral("en_US"));
    std::printf("%9s %10s %9s %9s %9s %11s %9s %7s\n", "lines", "file bytes", "import s", "floor s",
                "imp/flr", "+records s", "imported", "check");
    double seconds100k = 0;
    for (const int n : {1000, 10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("import%1.txt").arg(n));
        const QByteArray text = makeText(n);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        f.close();
        const int runs = n >= 100000 ? 5 : 15;
        qsizetype imported = 0;
        qint64 failed = 0;
        const double import = seconds(
            [&] {
                const QMImporter importer = QMImporter::fromFile(path, locale);
                imported = importer.importedBirthdays().size();
                failed = importer.uninterpretedLineCount();
            },
            runs);
        qsizetype names = 0;
        const double floor = seconds([&] { names = floorWork(path, false); }, runs);
        const double withRecords = seconds([&] { floorWork(path, true); }, runs);
        const bool ok = imported == n - n / 10 && failed == n / 10 && names == n;
        std::printf("%9d %10lld %9.4f %9.4f %9.2f %11.4f %9lld %7s\n", n, qint64(text.size()),
                    import, floor, import / floor, withRecords, qint64(imported),
                    ok ? "ok" : "WRONG");
        if (n == 100000)
            seconds100k = import;
    }
    std::printf("\nimport of 100,000 lines: %.3f s (goal under 2 s)\n", seconds100k);

    const int large = 5000000;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    {
        const QByteArray text = makeText(large);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return 1;
        std::printf("\n5,000,000 lines, %lld bytes:\n", qint64(text.size()));
    }
    double before = resetPeak();
    int reports = 0;
    QElapsedTimer t;
    t.start();
    {
        const QMImporter cancelled =
            QMImporter::fromFile(path, locale, [&](qint64, qint64) { return ++reports < 2; });
        std::printf("  cancelled at the first report after the start: %.3f s, %s\n",
                    double(t.nsecsElapsed()) / 1e9, cancelled.cancelled() ? "cancelled" : "WRONG");
    }
    const double peakCancelled = residentMb("VmHWM:") - before;
    before = resetPeak();
    reports = 0;
    t.restart();
    double longestGap = 0;
    qint64 lastReport = 0;
    const QMImporter importer = QMImporter::fromFile(path, locale, [&](qint64, qint64) {
        const qint64 now = t.nsecsElapsed();
        longestGap = qMax(longestGap, double(now - lastReport) / 1e9);
        lastReport = now;
        ++reports;
        return true;
    });
    const double all = double(t.nsecsElapsed()) / 1e9;
    std::printf("  read to the end: %.3f s, %lld birthdays, %d progress reports, longest gap "
                "between reports %.3f s (the first includes reading the file)\n",
                all, qint64(importer.importedBirthdays().size()), reports, longestGap);
    std::printf("  peak memory above the start: %.0f MB cancelled, %.0f MB read to the end "
                "(%.0f bytes per line)\n",
                peakCancelled, residentMb("VmHWM:") - before,
                (residentMb("VmHWM:") - before) * 1024 * 1024 / large);
    return 0;
}
