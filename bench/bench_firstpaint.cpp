// Starts a program on the X display and prints the milliseconds until its first window shows
// pixels: the first top-level window that is mapped and whose content, grabbed after each
// DAMAGE report, is no longer one flat colour. Then, with --after, the program's resident and
// proportional memory that many seconds after its start (from /proc/PID/smaps_rollup), and with
// --idle, the CPU time it used in that many further seconds. The program is ended with SIGTERM.
//
//   bench_firstpaint [--after S] [--idle S] [-u NAME]... [NAME=VALUE]... PROGRAM [ARGUMENTS...]
//
// Prints "paint_ms MS", then "rss_kb KB", "pss_kb KB" and "idle_cpu_ms MS" as asked; "paint_ms
// none" when nothing was painted within 30 s. Variables are set and removed as env(1) would,
// without starting env: the program's own start is what is measured.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Whether the window holds more than one colour; a window that is only mapped (cleared to its
// background, or not drawn at all) has one.
bool painted(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    if (!geometry)
        return false;
    const uint16_t width = geometry->width, height = geometry->height;
    free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image)
        return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool varied = false;
    // Pixels are 4 bytes at depths 24 and 32.
    for (int i = 4; i + 4 <= length && !varied; i += 4)
        varied = std::memcmp(data, data + i, 3) != 0;
    free(image);
    return varied;
}

long smapsKb(pid_t pid, const char* field)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kb = std::strtol(line + n + 1, nullptr, 10);
    std::fclose(f);
    return kb;
}

double cpuMs(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return -1;
    char buffer[4096];
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[got] = 0;
    // The fields after the command name, which may hold blanks: state is the third field,
    // user and system time the 14th and 15th.
    const char* p = std::strrchr(buffer, ')');
    if (!p)
        return -1;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                    &stime) != 2)
        return -1;
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Waits for the first painted top-level window; returns its time after `start`, or -1.
double waitForPaint(xcb_connection_t* c, xcb_window_t root, double start, uint8_t damageEvent)
{
    std::vector<xcb_window_t> watched;
    const double deadline = start + 30000;
    const int fd = xcb_get_file_descriptor(c);
    while (nowMs() < deadline) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
            if (xcb_connection_has_error(c))
                return -1;
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        xcb_window_t check = XCB_NONE;
        if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (map->event == root && !map->override_redirect) {
                watched.push_back(map->window);
                xcb_damage_create(c, xcb_generate_id(c), map->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
                check = map->window;
            }
        } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            xcb_damage_subtract(c, damage->damage, XCB_NONE, XCB_NONE);
            check = damage->drawable;
        }
        free(event);
        if (check != XCB_NONE && painted(c, check))
            return nowMs() - start;
    }
    return -1;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_firstpaint [--after S] [--idle S] [-u NAME]... "
                         "[NAME=VALUE]... PROGRAM [ARGUMENTS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int after = 0, idle = 0, first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--after") == 0 && first + 1 < argc)
            after = std::atoi(argv[++first]);
        else if (std::strcmp(argv[first], "--idle") == 0 && first + 1 < argc)
            idle = std::atoi(argv[++first]);
        else if (std::strcmp(argv[first], "-u") == 0 && first + 1 < argc)
            ::unsetenv(argv[++first]);
        else if (std::strchr(argv[first], '=') && argv[first][0] != '=')
            ::putenv(argv[first]);
        else
            break;
    }
    if (first >= argc)
        return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_firstpaint: no X display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "bench_firstpaint: the display has no DAMAGE extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(
        c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip

    const double start = nowMs();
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
    const double paint = waitForPaint(c, root, start, damage->first_event);
    if (paint < 0)
        std::printf("paint_ms none\n");
    else
        std::printf("paint_ms %.2f\n", paint);
    std::fflush(stdout);
    if (after > 0) {
        const double wait = start + after * 1000.0 - nowMs();
        if (wait > 0)
            usleep(useconds_t(wait * 1000));
        std::printf("rss_kb %ld\npss_kb %ld\n", smapsKb(pid, "Rss"), smapsKb(pid, "Pss"));
        std::fflush(stdout);
    }
    if (idle > 0) {
        const double before = cpuMs(pid);
        sleep(unsigned(idle));
        std::printf("idle_cpu_ms %.0f\n", cpuMs(pid) - before);
    }
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    xcb_disconnect(c);
    return paint < 0 ? 1 : 0;
}
