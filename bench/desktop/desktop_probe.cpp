// Watches a real program on an X display from the outside: starts it, notes when its window is
// mapped and when the window first shows something other than black, then samples its CPU time
// over a stretch of wall time and its memory from /proc. Meant for runs under `xvfb-run -a`, one
// program per X server, so that nothing else draws there.
//
//   desktop_probe [--settle S] [--seconds S] [--out FILE] -- PROGRAM ARGS...
//
// Prints one line of `name=value` figures (and writes it to FILE): mapped_ms, first_frame_ms,
// cpu_percent, rss_mib, private_dirty_mib. A figure that could not be had is -1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// User plus system time of the process, in seconds, in clock ticks (1/100 s).
double TickCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// Time on a processor of every thread of the process, in seconds: the scheduler's own count in
// nanoseconds. The tick counts are too coarse for a still screen (a tenth of a percent in ten
// seconds) and sample a program that sleeps in step with the tick unevenly.
double CpuSeconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double total = 0;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        long long ns = 0;
        if (!(in >> ns)) continue;
        total += double(ns) * 1e-9;
        any = true;
    }
    return any ? total : TickCpuSeconds(pid);
}

// A field of /proc/PID/smaps_rollup in MiB, or -1.
double RollupMiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return double(std::stol(line.substr(n + 1))) / 1024.0;
    return -1;
}

// The first viewable top-level window of a sensible size; 0 when there is none yet.
Window FindGameWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.width >= 320 &&
            a.height >= 240)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// Whether a few rows across the window show anything but black.
bool ShowsSomething(Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return false;
    for (int k = 1; k < 8; ++k) {
        XImage* row = XGetImage(display, window, 0, a.height * k / 8, unsigned(a.width), 1, AllPlanes, ZPixmap);
        if (!row) continue;
        bool lit = false;
        for (int x = 0; x < a.width && !lit; ++x) lit = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(row);
        if (lit) return true;
    }
    return false;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

} // namespace

int main(int argc, char** argv) {
    double settle = 10, seconds = 10;
    std::string outFile;
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--settle") settle = std::atof(argv[++i]);
        else if (a == "--seconds") seconds = std::atof(argv[++i]);
        else if (a == "--out") outFile = argv[++i];
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: desktop_probe [--settle S] [--seconds S] [--out FILE] -- PROGRAM ARGS...\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "desktop_probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXErrors); // the window may go away between two requests

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[i], nullptr, nullptr, argv + i, environ) != 0) {
        std::fprintf(stderr, "desktop_probe: cannot start %s\n", argv[i]);
        return 2;
    }

    double mappedMs = -1, firstFrameMs = -1;
    Window window = 0;
    while (Ms(start, Clock::now()) < 10000 && firstFrameMs < 0) {
        if (!window) {
            window = FindGameWindow(display);
            if (window) mappedMs = Ms(start, Clock::now());
        }
        if (window && ShowsSomething(display, window)) firstFrameMs = Ms(start, Clock::now());
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "desktop_probe: the program ended early\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XCloseDisplay(display);

    std::this_thread::sleep_until(start + std::chrono::duration<double>(settle));
    const double cpu0 = CpuSeconds(pid);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = CpuSeconds(pid);
    const double wall = Ms(t0, Clock::now()) / 1000.0;
    const double rss = RollupMiB(pid, "Rss"), dirty = RollupMiB(pid, "Private_Dirty");
    ::kill(pid, SIGTERM);
    for (int k = 0; k < 300 && waitpid(pid, nullptr, WNOHANG) != pid; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::kill(pid, 0) == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    char line[256];
    std::snprintf(line, sizeof line, "mapped_ms=%.0f first_frame_ms=%.0f cpu_percent=%.3f rss_mib=%.1f private_dirty_mib=%.1f\n",
                  mappedMs, firstFrameMs, cpu0 < 0 || cpu1 < 0 ? -1.0 : 100.0 * (cpu1 - cpu0) / wall, rss, dirty);
    std::fputs(line, stdout);
    if (!outFile.empty()) std::ofstream(outFile, std::ios::app) << line;
    return 0;
}
