// Starts a program on the X server in $DISPLAY and reports, in ms from the
// start, when its top-level window is mapped, when drawing on it begins and
// when drawing falls quiet; its resident memory then; and with --click X,Y
// (repeatable), the time from each XTest click at that window position to
// the end of the repaint it causes. One line of "key=value" pairs.
//
//   paint_timer [--quiet MS] [--click X,Y]... -- program [args]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - start).count();
}

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Every window a program makes on the root is watched from its creation on;
// one that draws nothing (an input-only window, as Wine makes) or is gone
// before the watch comes cannot be, and is simply not a candidate.
int ignoreUnwatchable(Display* display, XErrorEvent* error) {
    if (error->error_code == BadMatch || error->error_code == BadDrawable ||
        error->error_code == BadWindow) {
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "paint_timer: X error: %s (request %d)\n", text, error->request_code);
    std::exit(1);
}

struct Watch {
    Display* display = nullptr;
    int damageEvent = 0;
    Window window = 0;              // the program's top-level window, once mapped
    std::vector<Window> candidates; // every window it made on the root
    std::optional<Clock::time_point> mapped, firstDamage, lastDamage;

    // Handles X events until `quiet` passes with no drawing on the window
    // (or `limit` passes in all); returns false on timeout.
    bool runUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit,
                       bool needMapped) {
        const auto began = Clock::now();
        auto lastActivity = began;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        for (;;) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                const auto now = Clock::now();
                // Toolkits make hidden helper windows too: the top-level is the
                // first one mapped, and its damage is watched from creation on.
                if (event.type == CreateNotify &&
                    event.xcreatewindow.parent == DefaultRootWindow(display) &&
                    !event.xcreatewindow.override_redirect) {
                    candidates.push_back(event.xcreatewindow.window);
                    XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
                } else if (event.type == MapNotify && window == 0 &&
                           std::find(candidates.begin(), candidates.end(), event.xmap.window) !=
                               candidates.end()) {
                    window = event.xmap.window;
                    mapped = now;
                    lastActivity = now;
                } else if (event.type == damageEvent + XDamageNotify && window != 0 &&
                           reinterpret_cast<XDamageNotifyEvent&>(event).drawable == window) {
                    if (!firstDamage) {
                        firstDamage = now;
                    }
                    lastDamage = now;
                    lastActivity = now;
                }
            }
            const auto now = Clock::now();
            const bool ready = !needMapped || mapped.has_value();
            if (ready && lastDamage && now - lastActivity >= quiet) {
                return true;
            }
            if (now - began >= limit) {
                return false;
            }
            poll(&fd, 1, 2);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    int quietMs = 150;
    std::vector<std::pair<int, int>> clicks;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0 && i + 1 < argc) {
            quietMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
            int x = 0;
            int y = 0;
            if (std::sscanf(argv[++i], "%d,%d", &x, &y) != 2) {
                std::fprintf(stderr, "paint_timer: --click wants X,Y\n");
                return 2;
            }
            clicks.emplace_back(x, y);
        } else {
            std::fprintf(stderr, "paint_timer: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr,
                     "usage: paint_timer [--quiet MS] [--click X,Y]... -- program [args]\n");
        return 2;
    }
    char** command = argv + i + 1;

    Watch w;
    w.display = XOpenDisplay(nullptr);
    int damageError = 0;
    if (w.display == nullptr || !XDamageQueryExtension(w.display, &w.damageEvent, &damageError)) {
        std::fprintf(stderr, "paint_timer: no X display with the DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreUnwatchable);
    XSelectInput(w.display, DefaultRootWindow(w.display), SubstructureNotifyMask);
    XSync(w.display, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    const std::chrono::milliseconds quiet(quietMs);
    const bool painted = w.runUntilQuiet(quiet, std::chrono::seconds(20), true);
    const long rss = residentKiB(pid);
    if (!painted) {
        std::fprintf(stderr, "paint_timer: %s never drew a window\n", command[0]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    std::printf("mapped_ms=%.2f first_draw_ms=%.2f painted_ms=%.2f rss_kib=%ld",
                msSince(start, *w.mapped), msSince(start, *w.firstDamage),
                msSince(start, *w.lastDamage), rss);

    for (const auto& [x, y] : clicks) {
        int rootX = 0;
        int rootY = 0;
        Window child = 0;
        XTranslateCoordinates(w.display, w.window, DefaultRootWindow(w.display), x, y, &rootX,
                              &rootY, &child);
        XTestFakeMotionEvent(w.display, DefaultScreen(w.display), rootX, rootY, CurrentTime);
        XSync(w.display, False);
        w.lastDamage.reset();
        const auto clicked = Clock::now();
        XTestFakeButtonEvent(w.display, 1, True, CurrentTime);
        XTestFakeButtonEvent(w.display, 1, False, CurrentTime);
        XFlush(w.display);
        if (w.runUntilQuiet(quiet, std::chrono::seconds(5), false)) {
            std::printf(" click_ms=%.3f", msSince(clicked, *w.lastDamage));
        } else {
            std::printf(" click_ms=nan");
        }
    }
    std::printf("\n");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(w.display);
    return 0;
}
