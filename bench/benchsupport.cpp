/*
 * Makes repeatable contact data for benchmarks and takes the figures they report: times, memory
 * and a count of property list nodes. A folder of cards is built first; its path then goes to the
 * plain line-by-line read or to khard, so both work on the same files. Times come from a monotonic
 * timer around the whole job, memory from the kernel's own accounting. Nothing is kept between
 * calls except the files written under the caller's root.
 */
#include "benchsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

QByteArray photo()
{
    QByteArray raw(20 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run, so data sets stay comparable; random bytes
    // also keep the picture from compressing well.
    QRandomGenerator generator(42);
    for (char& c : raw)
        c = char(generator.generate() & 0xff);
    const QByteArray b64 = raw.toBase64();
    // vCard lines are folded at 75 bytes: the 27 of the property's head and 48 of base64 fill the
    // first, a leading space and 74 the later ones.
    QByteArray folded = "PHOTO;ENCODING=b;TYPE=JPEG:" + b64.first(48);
    for (qsizetype i = 48; i < b64.size(); i += 74)
        folded += "\r\n " + b64.mid(i, 74);
    return folded + "\r\n";
}

} // namespace

namespace BenchSupport {

QByteArray card(int i, const QByteArray& picture)
{
    const QByteArray n = QByteArray::number(i);
    // The index sets the date: i = 30 gives 1980-07-03 (50 + 30, 1 + 6, 1 + 2). Days end at 28, so
    // each date exists in any month.
    QByteArray c = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-" + n.rightJustified(8, '0') +
                   "-4e55-9c0d-0a11ce\r\nFN:Firstname" + n + " Lastname\r\nN:Lastname;Firstname" +
                   n + ";;;\r\nEMAIL;TYPE=INTERNET;TYPE=HOME:first" + n +
                   ".last@example.org\r\nTEL;TYPE=CELL:+49 170 1234567\r\nBDAY:19" +
                   QByteArray::number(50 + i % 50) + "-" +
                   QByteArray::number(1 + i % 12).rightJustified(2, '0') + "-" +
                   QByteArray::number(1 + i % 28).rightJustified(2, '0') +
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
    // Encoded once and shared by the cards, which keeps the setup short for large counts.
    const QByteArray picture = photo();
    for (int i = 0; i < count; ++i) {
        QFile f(dir + QStringLiteral("/card-%1.vcf").arg(i, 6, 10, QChar(u'0')));
        f.open(QIODevice::WriteOnly);
        f.write(card(i, picture));
    }
    return dir;
}

double vdirFloorMs(const QString& dir, qint64* lines)
{
    QElapsedTimer t;
    t.start();
    char buffer[4096];
    *lines = 0;
    // Listing the folder is inside the timed span too, as a reader has to find the files first.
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
    // The second field of statm is the resident size in pages, counted here as 4096 bytes each. An
    // unreadable file splits into one empty field and gives 0.
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

double peakMb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Linux states ru_maxrss in kilobytes.
    return usage.ru_maxrss / 1024.0;
}

double khardBirthdaysMs(const QString& root, const QString& dir)
{
    const QString khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
    if (khard.isEmpty())
        return -1;
    const QString conf = root + QStringLiteral("/khard.conf");
    QFile f(conf);
    f.open(QIODevice::WriteOnly);
    f.write(
        "[addressbooks]\n[[bench]]\npath = " + QFile::encodeName(dir) +
        "/\n[general]\ndefault_action = list\neditor = /bin/false\nmerge_editor = /bin/false\n");
    // Closed before khard starts, so that the buffered configuration is on disk when it is read.
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Home and configuration folders point to root, which keeps the user's own khard settings out
    // of the measurement.
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(khard, {QStringLiteral("-c"), conf, QStringLiteral("birthdays")});
    p.waitForFinished(600000);
    return t.nsecsElapsed() / 1e6;
}

quint64 walk(plist_t node)
{
    // The node itself counts 1. An array of the string "abc" and the integer 5 gives 1 + (1 + 3) +
    // (1 + 1) = 7.
    quint64 touched = 1;
    switch (plist_get_node_type(node)) {
    case PLIST_ARRAY: {
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        plist_t item = nullptr;
        for (plist_array_next_item(node, it, &item); item; plist_array_next_item(node, it, &item))
            touched += walk(item);
        // The library allocates the iterator and leaves freeing it to the caller.
        free(it);
        break;
    }
    case PLIST_DICT: {
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        plist_t value = nullptr;
        for (plist_dict_next_item(node, it, nullptr, &value); value;
             plist_dict_next_item(node, it, nullptr, &value))
            touched += walk(value);
        free(it);
        break;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        touched += plist_get_string_ptr(node, &length) ? length : 0;
        break;
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Adding the lowest bit makes the result depend on the value read, so the read can't be
        // optimised away.
        touched += v & 1;
        break;
    }
    default:
        break;
    }
    return touched;
}

Child runChild(const QString& program, const QStringList& arguments, const QStringList& environment)
{
    QList<QByteArray> storage;
    storage.append(QFile::encodeName(program));
    for (const QString& a : arguments)
        storage.append(a.toLocal8Bit());
    // These pointers lead into the byte arrays of storage, which must stay alive and unchanged
    // until the spawn; the null pointer ends the list.
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QList<QByteArray> envStorage;
    for (const QString& e : environment)
        envStorage.append(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envStorage)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Child child;
    // No search of PATH takes place, so program must be a path. On failure the child's figures
    // stay at -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }
    int status = 0;
    struct rusage usage;
    // Unlike getrusage for all children, wait4 reports this one child, so earlier runs don't raise
    // its peak.
    wait4(pid, &status, 0, &usage);
    child.ms = t.nsecsElapsed() / 1e6;
    child.peakMb = usage.ru_maxrss / 1024.0;
    // A child ended by a signal has no exit code and gives -1.
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

} // namespace BenchSupport

double BenchSupport::bestMs(int runs, const std::function<void()>& work)
{
    // Larger than any real time, so the first run replaces it; with no runs it is returned as it
    // stands.
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double BenchSupport::medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 21 runs this is index 10, the middle; with an even number, the upper of the two middle
    // values.
    return ms.empty() ? 0 : ms[ms.size() / 2];
}
