// The list readers on files made to cost more than their size: a 36 MB list whose 2,000,000
// record numbers all point at one record's bytes (refused: time and peak memory of a process
// that reads it), and a list of 80,000 records spelled "NS.object.0", "NS.object.1", … (read:
// time). Each run is a child process of its own, so that its peak memory is its own.
//   bench_listbounds [ROUNDS]
//   bench_listbounds --write FILE     writes the crafted 36 MB list, for a whole process

#include "craftedlists.h"
#include "store/listfilecoding.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run
{
    double seconds = 0;
    double peakMB = 0;
    bool read = false;
};

// Reads the data in a child; the time of the decode alone and the child's peak resident memory.
Run measure(const QByteArray& data)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
        QElapsedTimer clock;
        clock.start();
        QMError error;
        const bool read = ListFileCoding::decodeKeyed(data, &error).has_value();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        const char line[2] = {read ? 'r' : 'n', 0};
        ::write(pipe[1], &seconds, sizeof seconds);
        ::write(pipe[1], line, 1);
        ::_exit(0);
    }
    ::close(pipe[1]);
    Run run;
    char kind = 0;
    ::read(pipe[0], &run.seconds, sizeof run.seconds);
    ::read(pipe[0], &kind, 1);
    ::close(pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.peakMB = double(usage.ru_maxrss) / 1024;
    run.read = kind == 'r';
    return run;
}

void report(const char* what, const QByteArray& data, int rounds)
{
    Run best;
    for (int i = 0; i < rounds; ++i) {
        const Run r = measure(data);
        if (i == 0 || r.seconds < best.seconds)
            best = r;
    }
    std::printf("%-44s %6.1f MB  %s  %8.3f s  peak %6.1f MB (file and generator included)\n", what,
                double(data.size()) / 1e6, best.read ? "read   " : "refused", best.seconds,
                best.peakMB);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const QByteArray data = crowdedList(2000000, 250);
        return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() ? 0 : 1;
    }
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    report("2,000,000 numbers for one record, 250 chars", crowdedList(2000000, 250), rounds);
    for (const int n : {10000, 20000, 40000, 80000})
        report(qPrintable(QStringLiteral("NS.object.N, %1 records").arg(n)),
               crowdedList(n, 12, true), rounds);
    return 0;
}
