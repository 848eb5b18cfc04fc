#pragma once

// What several benchmarks share: test data (a vdir of realistic cards), the floors that the
// goals are measured against, memory figures, and timing a child process with its peak memory.

#include <QString>
#include <QStringList>
#include <functional>
#include <plist/plist.h>

namespace BenchSupport {

// One card of about 320 bytes with a birthday and one other date; the picture goes in as given.
QByteArray card(int i, const QByteArray& picture = {});
// A folder "vdir-<count>" under root with count cards of about 320 bytes, every tenth with a
// photo of about 20 KB; each card has a birthday and one other date.
QString makeVdir(const QString& root, int count);
// Opening every card file and reading it line by line: what any reader must at least do (ms).
double vdirFloorMs(const QString& dir, qint64* lines);
// Resident memory now, and the peak so far, of this process (MB).
// The shortest of several runs of the work, in milliseconds.
double bestMs(int runs, const std::function<void()>& work);
// The median of as many runs, for a figure a goal is checked against.
double medianMs(int runs, const std::function<void()>& work);

double rssMb();
double peakMb();
// khard's "birthdays" over the vdir with a configuration of its own (ms); -1 without khard.
double khardBirthdaysMs(const QString& root, const QString& dir);
// Visits every node of a parsed property list; returns the nodes (and string bytes) touched.
quint64 walk(plist_t node);

struct Child
{
    double ms = -1;
    double peakMb = -1;
    int status = -1;
};
// Runs a program to its end with output discarded, in the given environment.
Child runChild(const QString& program, const QStringList& arguments,
               const QStringList& environment);

} // namespace BenchSupport
