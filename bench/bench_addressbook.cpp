// Loads vdirs of 1,000 and 10,000 cards (about 320 bytes each, every tenth with a photo of
// about 20 KB) through the vCard address book, makes and lists their events, and prints the
// times next to the floor of the same run: opening the same files and reading them line by
// line. Also the time of a reload after one card changed, and the memory the loaded book
// holds. With khard installed, its "birthdays" on the same vdir is timed for scale.
//
//   bench_addressbook [--no-khard] [card counts...]

#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "platform/addressbook/vcardaddressbook.h"
#include "settings/defaults.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

namespace {

QByteArray photo()
{
    QByteArray raw(20 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& c : raw)
        c = char(generator.generate() & 0xff);
    const QByteArray b64 = raw.toBase64();
    QByteArray folded = "PHOTO;ENCODING=b;TYPE=JPEG:" + b64.first(48);
    for (qsizetype i = 48; i < b64.size(); i += 74)
        folded += "\r\n " + b64.mid(i, 74);
    return folded + "\r\n";
}

QByteArray card(int i, const QByteArray& picture)
{
    const QByteArray n = QByteArray::number(i);
    QByteArray c = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-" + n.rightJustified(8, '0') +
                   "-4e55-9c0d-0a11ce\r\nFN:Firstname" + n + " Lastname\r\nN:Lastname;Firstname" + n +
                   ";;;\r\nEMAIL;TYPE=INTERNET;TYPE=HOME:first" + n +
                   ".last@example.org\r\nTEL;TYPE=CELL:+49 170 1234567\r\nBDAY:19" +
                   QByteArray::number(50 + i % 50) + "-" + QByteArray::number(1 + i % 12).rightJustified(2, '0') +
                   "-" + QByteArray::number(1 + i % 28).rightJustified(2, '0') +
                   "\r\nitem1.X-ABDATE:1999-07-01\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\n"
                   "ADR;TYPE=HOME:;;Street 1;Town;;12345;Country\r\nREV:20240101T000000Z\r\n";
    if (i % 10 == 0)
        c += picture;
    return c + "END:VCARD\r\n";
}

QString makeVdir(const QString& root, int count)
{
    const QString dir = root + QStringLiteral("/vdir-%1").arg(count);
    QDir().mkpath(dir);
    const QByteArray picture = photo();
    for (int i = 0; i < count; ++i) {
        QFile f(dir + QStringLiteral("/card-%1.vcf").arg(i, 6, 10, QChar(u'0')));
        f.open(QIODevice::WriteOnly);
        f.write(card(i, picture));
    }
    return dir;
}

// Opening every file and reading it line by line: what any reader must at least do.
double floorMs(const QString& dir, qint64* lines)
{
    QElapsedTimer t;
    t.start();
    char buffer[4096];
    *lines = 0;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.vcf")}, QDir::Files)) {
        QFile f(dir + u'/' + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        while (f.readLine(buffer, sizeof buffer) > 0)
            ++*lines;
    }
    return t.nsecsElapsed() / 1e6;
}

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

double peakMb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct Load
{
    double ms = 0;
    QMEventList events;
};

// Through the event store, as the application loads them: the store asks its shared source,
// which reads the shared address book.
Load loadAndList(VCardAddressBook** out, const QString& dir)
{
    QElapsedTimer t;
    t.start();
    auto* book = new VCardAddressBook({dir});
    AddressBook::installSharedAddressBook(std::unique_ptr<AddressBook>(book));
    AddressBookEventSource::installShared(nullptr);
    QMEvents store(true);
    const QMEventList events = store.events();
    qint64 check = 0;
    for (const QMEventPtr& e : events)
        check += e->name().size() + e->dateComponents()->day + (e->active() ? 1 : 0);
    *out = book;
    if (check < 0)
        return {};
    return {t.nsecsElapsed() / 1e6, events};
}

double khardBirthdaysMs(const QString& root, const QString& dir)
{
    const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
    if (khard.isEmpty())
        return -1;
    const QString conf = root + QStringLiteral("/khard.conf");
    QFile f(conf);
    f.open(QIODevice::WriteOnly);
    f.write("[addressbooks]\n[[bench]]\npath = " + QFile::encodeName(dir) +
            "/\n[general]\ndefault_action = list\neditor = /bin/false\nmerge_editor = /bin/false\n");
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(khard, {QStringLiteral("-c"), conf, QStringLiteral("birthdays")});
    p.waitForFinished(600000);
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
    SettingsStore::installStandard(std::make_unique<SettingsStore>(root.filePath(QStringLiteral("s.conf"))));
    Defaults::registerDefaults();

    std::printf("%-8s %10s %10s %7s %11s %10s %10s %10s %11s\n", "cards", "floor ms", "load ms", "ratio",
                "reload ms", "rss +MB", "peak MB", "events", "khard ms");
    for (const int count : std::as_const(counts)) {
        const QString dir = makeVdir(root.path(), count);
        qint64 lines = 0;
        floorMs(dir, &lines); // warm the page cache
        double floor = 1e9;
        for (int i = 0; i < 3; ++i)
            floor = std::min(floor, floorMs(dir, &lines));
        malloc_trim(0);
        const double before = rssMb();


        double best = 1e9;
        VCardAddressBook* book = nullptr;
        QMEventList events; // of the last book, which stays loaded
        for (int i = 0; i < 3; ++i) {
            events.clear();
            AddressBook::installSharedAddressBook(nullptr);
            malloc_trim(0);
            Load l = loadAndList(&book, dir);
            best = std::min(best, l.ms);
            events = std::move(l.events);
        }
        malloc_trim(0);
        const double held = rssMb() - before;


        const QString one = dir + QStringLiteral("/card-000007.vcf");
        QFile f(one);
        f.open(QIODevice::WriteOnly);
        f.write(card(7, {}).replace("Lastname", "Changed"));
        f.close();
        QElapsedTimer t;
        t.start();
        const bool changed = book->reload({one}, false);
        const double reload = t.nsecsElapsed() / 1e6;

        const double khard = withKhard ? khardBirthdaysMs(root.path(), dir) : -1;
        std::printf("%-8d %10.1f %10.1f %7.2f %11.2f %10.1f %10.1f %10lld %11.0f%s\n", count, floor, best,
                    best / floor, reload, held, peakMb(), qlonglong(events.size()), khard,
                    changed ? "" : "  (reload saw no change!)");
        std::fflush(stdout);
        events.clear();
        AddressBook::installSharedAddressBook(nullptr);
    }
    std::printf("floor: open and read every file line by line (QFile::readLine), best of 3, warm cache\n"
                "load: VCardAddressBook over the vdir, then every event made and its name, date and flag read\n"
                "reload: one file rewritten, VCardAddressBook::reload of that path\n"
                "rss: held by the loaded book and its events, above the run before loading\n");
    return 0;
}
