// The built program under real window managers, on a private X server: where
// its frame goes, and that maximise is withheld while the rest stays.
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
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
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

struct Case {
    const char* manager;
    int screenWidth;
    int screenHeight;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.manager << " on " << c.screenWidth << "x" << c.screenHeight;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.manager) + "_" + std::to_string(info.param.screenWidth) + "x" +
           std::to_string(info.param.screenHeight);
}

class UnderWindowManager : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        manager = spawn(server.display(), {GetParam().manager});
        for (int i = 0; i < 500 && property(root(), "_NET_SUPPORTING_WM_CHECK").empty(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_FALSE(property(root(), "_NET_SUPPORTING_WM_CHECK").empty())
            << GetParam().manager << " did not start";
        std::this_thread::sleep_for(300ms); // panels and work area settle
        program = spawn(server.display(), {LORVENTA_PROGRAM});
        for (int i = 0; i < 500 && window == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            window = xscreen::findWindowByClass(display, "lorventa");
        }
        ASSERT_NE(window, 0u) << "the window did not appear";
        for (int i = 0; i < 300 && property(window, "_NET_FRAME_EXTENTS").size() < 4; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        std::this_thread::sleep_for(300ms);
    }

    void TearDown() override {
        stop(program);
        stop(manager);
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Window root() const { return DefaultRootWindow(display); }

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

    XvfbServer server{{.width = GetParam().screenWidth, .height = GetParam().screenHeight}};
    Display* display = nullptr;
    pid_t manager = -1;
    pid_t program = -1;
    Window window = 0;
};

TEST_P(UnderWindowManager, FrameSitsAtItsPlaceInsideTheWorkArea) {
    const auto f = frame();
    const auto area = property(root(), "_NET_WORKAREA");
    ASSERT_GE(area.size(), 4u);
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
    XWindowAttributes before{};
    XGetWindowAttributes(display, window, &before);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1; // add
    request.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    request.xclient.data.l[2] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    request.xclient.data.l[3] = 2; // as a pager or taskbar asks for the user
    XSendEvent(display, root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    std::this_thread::sleep_for(800ms);

    const auto state = property(window, "_NET_WM_STATE");
    EXPECT_FALSE(hasAtom(state, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_FALSE(hasAtom(state, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    XWindowAttributes after{};
    XGetWindowAttributes(display, window, &after);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    const auto actions = property(window, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* kept : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                             "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}) {
        EXPECT_TRUE(hasAtom(actions, kept)) << kept;
    }
    EXPECT_EQ(waitpid(program, nullptr, WNOHANG), 0) << "the program runs on";
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderWindowManager,
                         ::testing::Values(Case{"openbox", 1280, 1024}, Case{"icewm", 1280, 1024},
                                           Case{"icewm", 640, 480}, Case{"openbox", 640, 480}),
                         caseName);

} // namespace
