// The floor of any reader of a user's files: every byte of them read once, with plain system
// calls, folders walked with readdir. Prints "ms bytes files".
//
//   bench_readfloor PATH...      (files, or folders read recursively)

#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

char buffer[1 << 16];
long long bytes = 0;
long long files = 0;

void readFile(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return;
    ++files;
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        bytes += n;
    close(fd);
}

void walk(const char* path)
{
    DIR* dir = opendir(path);
    if (!dir) {
        readFile(path);
        return;
    }
    char child[4096];
    while (const dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        std::snprintf(child, sizeof child, "%s/%s", path, e->d_name);
        if (e->d_type == DT_DIR)
            walk(child);
        else
            readFile(child);
    }
    closedir(dir);
}

} // namespace

int main(int argc, char** argv)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 1; i < argc; ++i)
        walk(argv[i]);
    clock_gettime(CLOCK_MONOTONIC, &end);
    std::printf("%.2f %lld %lld\n",
                double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6,
                bytes, files);
    return 0;
}
