// Runs one program and prints its wall time (ms), its own peak resident memory (kB), its exit
// status and the CPU time it used, user and system on all its threads (ms): "ms kB status cpu". A child started straight from a large process inherits that
// process's high-water mark; started from this small one, its peak is its own.
//
//   bench_launch [-u NAME]... [NAME=VALUE]... PROGRAM [ARGUMENTS...]
//
// The program's output goes to /dev/null. Variables are set and removed as env(1) would, but
// without starting env first: that would add a program's start to the one measured.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "-u") == 0 && first + 1 < argc)
            ::unsetenv(argv[++first]);
        else if (std::strchr(argv[first], '=') && argv[first][0] != '=')
            ::putenv(argv[first]);
        else
            break;
    }
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: bench_launch [-u NAME]... [NAME=VALUE]... PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms =
        double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("%.2f %ld %d %.2f\n", ms, usage.ru_maxrss,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, cpu);
    return 0;
}
