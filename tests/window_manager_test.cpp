// The built program under the window managers of real desktops, on a private
// X server: where its frame goes, that maximise is withheld while the rest
// stays, that it is quiet when idle, and a whole run by the keyboard.
#include "tests/support/child_exit.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

pid_t spawn(const std::string& display, const std::vector<std::string>& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // stop() ends the command with whatever it started
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", ::testing::TempDir().c_str(), 1); // no user settings of the managers
        std::vector<char*> argv;
        for (const auto& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t& pid) {
    if (pid > 0) {
        kill(-pid, SIGTERM);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// The processor time a process has used, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            user = std::stol(field);
        } else if (i == 15) {
            system = std::stol(field);
        }
    }
    return user + system;
}

constexpr long WatchedWhileIdle = PropertyChangeMask | StructureNotifyMask | ExposureMask;

struct Manager {
    const char* name;
    std::vector<std::string> command;
    // Whether it can be told to offer no maximise to a resizable window;
    // openbox and kwin cannot, and the program takes the state back.
    bool withholdsMaximise;
};

const Manager Openbox{"openbox", {"openbox"}, false};
const Manager Icewm{"icewm", {"icewm"}, true};
// xfwm4 reads its settings through xfconf, which needs a session bus.
const Manager Xfwm4{"xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}, true};
const Manager Mutter{"mutter", {"dbus-run-session", "--", "mutter", "--x11", "--replace"}, true};
const Manager Kwin{"kwin_x11", {"dbus-run-session", "--", "kwin_x11", "--replace"}, false};

struct Case {
    const Manager* manager;
    int screenWidth;
    int screenHeight;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.manager->name << " on " << c.screenWidth << "x" << c.screenHeight;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.manager->name) + "_" + std::to_string(info.param.screenWidth) +
           "x" + std::to_string(info.param.screenHeight);
}

class UnderWindowManager : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        manager = spawn(server.display(), GetParam().manager->command);
        // Started: it has said so, and it takes in new windows.
        for (int i = 0; i < 1500 && !managing(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_FALSE(property(root(), "_NET_SUPPORTING_WM_CHECK").empty())
            << GetParam().manager->name << " did not start";
        std::this_thread::sleep_for(500ms); // panels and work area settle
        program = spawn(server.display(), {LORVENTA_PROGRAM});
        for (int i = 0; i < 1500 && window == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            window = xscreen::findWindowByClass(display, "lorventa");
        }
        ASSERT_NE(window, 0u) << "the window did not appear";
        // Taken in and shown by the manager: its frame set and the window
        // in the normal state (a slow program, as under the sanitizers,
        // may still be on its way there).
        for (int i = 0; i < 500 && (property(window, "_NET_FRAME_EXTENTS").size() < 4 ||
                                    !inState(NormalState));
             ++i) {
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(300ms);
    }

    bool inState(long state) {
        const auto wmState = property(window, "WM_STATE");
        return !wmState.empty() && wmState[0] == state;
    }

    void TearDown() override {
        stop(program);
        stop(manager);
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Window root() const { return DefaultRootWindow(display); }

    bool managing() {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root(), &attributes);
        return !property(root(), "_NET_SUPPORTING_WM_CHECK").empty() &&
               (attributes.all_event_masks & SubstructureRedirectMask) != 0;
    }

    std::vector<long> property(Window w, const char* name) {
        return xscreen::longProperty(display, w, name);
    }

    bool hasAtom(const std::vector<long>& atoms, const char* name) {
        const Atom wanted = XInternAtom(display, name, False);
        return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
    }

    // The outer frame's rectangle on the screen: left, top, width, height.
    std::array<long, 4> frame() {
        const auto extents = property(window, "_NET_FRAME_EXTENTS");
        const auto origin = xscreen::rootOrigin(display, window);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        if (extents.size() < 4) {
            return {origin[0], origin[1], attributes.width, attributes.height};
        }
        return {origin[0] - extents[0], origin[1] - extents[2],
                attributes.width + extents[0] + extents[1],
                attributes.height + extents[2] + extents[3]};
    }

    // The events of the given kinds that reach the program's window within
    // a time, through a connection of the test's own.
    std::vector<XEvent> eventsOnWindow(long mask, std::chrono::milliseconds during,
                                       const std::function<void()>& meanwhile = {}) {
        Display* watcher = XOpenDisplay(server.display().c_str());
        XSelectInput(watcher, window, mask);
        XSync(watcher, False);
        if (meanwhile) {
            meanwhile();
        }
        std::vector<XEvent> seen;
        const auto end = std::chrono::steady_clock::now() + during;
        while (std::chrono::steady_clock::now() < end) {
            while (XPending(watcher) > 0) {
                XEvent event;
                XNextEvent(watcher, &event);
                seen.push_back(event);
            }
            std::this_thread::sleep_for(5ms);
        }
        XCloseDisplay(watcher);
        return seen;
    }

    void sendToRoot(const char* message, std::array<long, 4> data) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom(display, message, False);
        request.xclient.format = 32;
        for (std::size_t i = 0; i < data.size(); ++i) {
            request.xclient.data.l[i] = data[i];
        }
        XSendEvent(display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &request);
        XFlush(display);
    }

    // The program's exit status, waiting up to a time for it to end.
    int exitStatus(std::chrono::milliseconds limit) { return awaitExit(program, limit); }

    XvfbServer server{{.width = GetParam().screenWidth, .height = GetParam().screenHeight}};
    Display* display = nullptr;
    pid_t manager = -1;
    pid_t program = -1;
    Window window = 0;
};

TEST_P(UnderWindowManager, FrameSitsAtItsPlaceInsideTheWorkArea) {
    const auto f = frame();
    // kwin without a Plasma shell sets no work area: the whole screen is.
    auto area = property(root(), "_NET_WORKAREA");
    if (area.size() < 4) {
        area = {0, 0, GetParam().screenWidth, GetParam().screenHeight};
    }
    const bool roomy = area[0] + area[2] >= 489 + f[2] && area[1] + area[3] >= 291 + f[3];
    if (roomy) {
        EXPECT_EQ(f[0], 489) << "the frame's left edge, not the client area's";
        EXPECT_EQ(f[1], 291) << "the frame's top edge, title bar included";
    }
    EXPECT_GE(f[0], area[0]);
    EXPECT_GE(f[1], area[1]);
    EXPECT_LE(f[0] + f[2], area[0] + area[2]) << "the right edge is inside the work area";
    EXPECT_LE(f[1] + f[3], area[1] + area[3]) << "Выход is not under a panel";

    const auto dir = std::filesystem::path(SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root(), &screen);
    const auto shot = xscreen::capture(display, root(), 0, 0, screen.width, screen.height);
    EXPECT_TRUE(shot.writePng((dir / ("wm-" + caseName({GetParam(), 0}) + ".png")).string()));
}

TEST_P(UnderWindowManager, MaximiseIsWithheldWhileTheRestStays) {
    // What the manager offers, as a taskbar's window menu shows it.
    const auto actions = property(window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* kept : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                             "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}) {
        EXPECT_TRUE(hasAtom(actions, kept)) << kept;
    }
    if (GetParam().manager->withholdsMaximise) {
        EXPECT_FALSE(hasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(hasAtom(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    }

    XWindowAttributes before{};
    XGetWindowAttributes(display, window, &before);
    EXPECT_EQ(before.width, 333);
    EXPECT_EQ(before.height, 233);
    const auto configures = eventsOnWindow(StructureNotifyMask, 1000ms, [&] {
        // As a pager, a taskbar or a shortcut asks for the user.
        sendToRoot("_NET_WM_STATE",
                   {1, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", 0)),
                    static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", 0)), 2});
    });
    std::string sizes;
    bool grew = false;
    for (const XEvent& e : configures) {
        if (e.type == ConfigureNotify && e.xconfigure.window == window) {
            sizes += std::to_string(e.xconfigure.width) + "x" +
                     std::to_string(e.xconfigure.height) + " ";
            grew = grew || e.xconfigure.width > 333 || e.xconfigure.height > 233;
        }
    }
    if (GetParam().manager->withholdsMaximise) {
        EXPECT_FALSE(grew) << "no full size even for a moment: " << sizes;
    }

    const auto state = property(window, "_NET_WM_STATE");
    std::string names;
    for (long atom : state) {
        char* name = XGetAtomName(display, static_cast<Atom>(atom));
        names += std::string(name) + " ";
        XFree(name);
    }
    EXPECT_FALSE(hasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT")) << names;
    EXPECT_FALSE(hasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ")) << names;
    XWindowAttributes after{};
    XGetWindowAttributes(display, window, &after);
    EXPECT_EQ(after.width, before.width) << sizes;
    EXPECT_EQ(after.height, before.height) << sizes;

    EXPECT_EQ(waitpid(program, nullptr, WNOHANG), 0) << "the program runs on";
}

TEST_P(UnderWindowManager, IdleWindowIsQuiet) {
    // Once what showing it started has settled (on a loaded machine the
    // manager may still be at it): half a second without an event.
    for (int i = 0; i < 10 && !eventsOnWindow(WatchedWhileIdle, 500ms).empty(); ++i) {
    }
    const long ticks = cpuTicks(program);
    const auto events = eventsOnWindow(WatchedWhileIdle, 2000ms);
    EXPECT_LE(events.size(), 5u) << "events on the idle window in two seconds";
    EXPECT_LE(cpuTicks(program) - ticks, 2) << "processor time used while idle, in ticks";
}

TEST_P(UnderWindowManager, MinimiseAndCloseWork) {
    auto reaches = [this](long state) {
        for (int i = 0; i < 300; ++i) {
            std::this_thread::sleep_for(10ms);
            if (inState(state)) {
                return true;
            }
        }
        return false;
    };
    XIconifyWindow(display, window, DefaultScreen(display));
    XFlush(display);
    EXPECT_TRUE(reaches(IconicState)) << "the window is minimised";
    // Back, as from the taskbar: a pager's activation (mutter restores a
    // minimised window only so), and the map ICCCM asks for.
    sendToRoot("_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0});
    XMapWindow(display, window);
    XFlush(display);
    EXPECT_TRUE(reaches(NormalState)) << "the window is back";

    sendToRoot("_NET_CLOSE_WINDOW", {CurrentTime, 2, 0, 0}); // the frame's close button
    EXPECT_EQ(exitStatus(3000ms), 0) << "the program ends, and ends well";
}

TEST_P(UnderWindowManager, WholeRunByKeyboardReachesTheVerdict) {
    // Activated as a user does it, and again (as a user clicks again) while
    // a manager still busy with the new window takes the focus elsewhere:
    // the keys below go to the window once it has held the keyboard 300 ms.
    Window focus = 0;
    int revert = 0;
    bool held = false;
    for (int attempt = 0; attempt < 10 && !held; ++attempt) {
        sendToRoot("_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0});
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        for (int i = 0; i < 300 && focus != window; ++i) {
            std::this_thread::sleep_for(10ms);
            XGetInputFocus(display, &focus, &revert);
        }
        std::this_thread::sleep_for(300ms);
        XGetInputFocus(display, &focus, &revert);
        held = focus == window;
    }
    ASSERT_TRUE(held) << "the window has and keeps the keyboard";
    auto press = [&](unsigned long keysym) {
        xscreen::pressKey(display, keysym);
        std::this_thread::sleep_for(15ms);
    };
    press(XK_Return); // Старт
    int red = 0;
    for (int i = 0; i < 100 && red == 0; ++i) {
        std::this_thread::sleep_for(20ms);
        red = xscreen::captureWindow(display, window).redPixels(333, 233);
    }
    ASSERT_GT(red, 0) << "Enter on Старт shows statement 1 with its number";
    for (int n = 1; n <= 25; ++n) {
        press(XK_Tab);    // onto the answers
        press(XK_space);  // the first one
        press(XK_Tab);    // Далее, or Результат
        press(XK_Return); // on; the focus goes to the form
    }
    // The keys are handled in order: the verdict shows once the last Enter is.
    auto shot = xscreen::captureWindow(display, window);
    for (int i = 0; i < 250 && shot.redPixels(shot.width, shot.height) != 0; ++i) {
        std::this_thread::sleep_for(20ms);
        shot = xscreen::captureWindow(display, window);
    }
    EXPECT_EQ(shot.width, 333);
    EXPECT_EQ(shot.height, 233);
    EXPECT_EQ(shot.redPixels(shot.width, shot.height), 0) << "no question number: the verdict";
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root(), &screen);
    // A compositing manager (kwin) puts the window's new content on the
    // screen a moment after the window has it: the screenshot waits for it.
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root(), 0, 0, &left, &top, &child);
    for (int i = 0;
         i < 250 && xscreen::capture(display, root(), left, top, 333, 233).redPixels(333, 233) != 0;
         ++i) {
        std::this_thread::sleep_for(20ms);
    }
    const auto dir = std::filesystem::path(SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    const auto whole = xscreen::capture(display, root(), 0, 0, screen.width, screen.height);
    EXPECT_TRUE(
        whole.writePng((dir / ("wm-verdict-" + caseName({GetParam(), 0}) + ".png")).string()));
    // Enter on the form, then Tab: once Tab has moved the focus to Сначала
    // (its focus frame drawn), the Enter before it was handled too.
    const auto verdict = xscreen::captureWindow(display, window).rgb;
    press(XK_Return);
    press(XK_Tab);
    bool moved = false;
    for (int i = 0; i < 250 && !moved; ++i) {
        std::this_thread::sleep_for(20ms);
        moved = xscreen::captureWindow(display, window).rgb != verdict;
    }
    EXPECT_TRUE(moved) << "Tab after Enter moved the focus";
    EXPECT_EQ(xscreen::captureWindow(display, window).redPixels(333, 233), 0)
        << "Enter on the form keeps the verdict";
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderWindowManager,
                         ::testing::Values(Case{&Openbox, 1280, 1024}, Case{&Icewm, 1280, 1024},
                                           Case{&Xfwm4, 1280, 1024}, Case{&Mutter, 1280, 1024},
                                           Case{&Kwin, 1280, 1024}, Case{&Icewm, 640, 480},
                                           Case{&Openbox, 640, 480}),
                         caseName);

} // namespace
