// The built program under the window managers of real desktops, on a private
// X server: where its frame goes, that maximise is withheld while the rest
// stays, that it is quiet when idle, and a whole run by the keyboard.
#include "tests/support/child_exit.h"
#include "tests/support/form_layout.h"
#include "tests/support/launch.h"
#include "tests/support/own_home.h"
#include "tests/support/test_facts.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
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

// A session bus like the desktop's, but with its socket in the home: a
// manager is killed with what it started, the bus among them, which then
// cannot take its socket away.
std::string sessionBusIn(const OwnHome& home) {
    const auto config = home.path / "session-bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        << (home.path / "runtime").string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <standard_session_servicedirs/>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    return "--config-file=" + config.string();
}

pid_t spawn(const std::string& display, std::vector<std::string> command, const OwnHome& home) {
    // No user settings of the managers, and nothing they keep left behind;
    // their own output is not the test's. KDE_DEBUG keeps kwin from starting
    // itself again when it falls over on its way out (it then takes the
    // screen of a later test's server).
    if (command.front() == "dbus-run-session") {
        command.insert(command.begin() + 1, sessionBusIn(home));
    }
    launch::Options options;
    options.display = display;
    const auto ownHome = home.environment();
    options.environment.assign(ownHome.begin(), ownHome.end());
    options.environment.emplace_back("KDE_DEBUG", "1");
    options.out = launch::Nowhere;
    options.err = launch::Nowhere;
    options.ownGroup = true;
    return launch::start(command, options);
}

// The program under test: the one built here, or LORVENTA_PROGRAM.
std::string programPath() {
    const char* installed = std::getenv("LORVENTA_PROGRAM");
    return installed != nullptr ? installed : LORVENTA_PROGRAM;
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
    // Whether it sets the work area (kwin leaves that to Plasma's shell).
    bool setsWorkArea;
    // Whether it shows a panel of its own (icewm's taskbar), which it may
    // take out of the work area a moment after it set the work area first.
    bool hasPanel = false;

    // The same manager started again in its place, as a desktop restarts it.
    std::vector<std::string> replacement() const {
        auto again = command;
        if (std::find(again.begin(), again.end(), "--replace") == again.end()) {
            again.emplace_back("--replace");
        }
        return again;
    }
};

const Manager Openbox{"openbox", {"openbox"}, false, true};
const Manager Icewm{"icewm", {"icewm"}, true, true, true};
// xfwm4 reads its settings through xfconf, which needs a session bus.
const Manager Xfwm4{"xfwm4", {"dbus-run-session", "--", "xfwm4", "--compositor=off"}, true, true};
const Manager Mutter{
    "mutter", {"dbus-run-session", "--", "mutter", "--x11", "--replace"}, true, true};
const Manager Kwin{"kwin_x11", {"dbus-run-session", "--", "kwin_x11", "--replace"}, false, false};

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

// Waits, up to a limit, for a condition that a test can see; whether it
// came true.
bool awaitCondition(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A private X server with a window manager on it, and the program started
// under that manager.
class ManagedScreen : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void TearDown() override {
        launch::stop(program);
        launch::stop(leavingManager);
        if (display == nullptr) {
            launch::stop(manager, SIGKILL);
            return;
        }
        stopManager(); // it has left the screen before its server goes
        XCloseDisplay(display);
    }

    // Ends the manager, and what it started, at once; whether it has left
    // the screen. Killed, not asked: xfwm4 answers SIGTERM by calling into
    // GTK from its signal handler, which now and then never returns (the
    // lock of GLib's loop taken again by the thread that holds it, or a quit
    // asked for before the loop has begun), and it then keeps the screen.
    // How a manager leaves is not what these tests are about.
    bool stopManager() {
        launch::stop(manager, SIGKILL);
        return awaitCondition([this] { return selectionOwner() == None; }, 30s);
    }

    const Manager& wm() const { return *GetParam().manager; }

    // The manager that owns the screen's window-manager selection, if any.
    Window selectionOwner() {
        return XGetSelectionOwner(display, XInternAtom(display, "WM_S0", False));
    }

    // A manager has taken the screen: it owns the selection (a new one,
    // where another owned it before) and takes in new windows. The work
    // area, for a manager that sets one, is set, without its panel where it
    // has one.
    bool managing(Window formerOwner = None) {
        const Window owner = selectionOwner();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, root(), &attributes);
        const auto area = property(root(), "_NET_WORKAREA");
        return owner != None && owner != formerOwner &&
               (attributes.all_event_masks & SubstructureRedirectMask) != 0 &&
               (!wm().setsWorkArea || area.size() >= 4) &&
               (!wm().hasPanel || (area.size() >= 4 && area[3] < GetParam().screenHeight));
    }

    void startManager() {
        manager = spawn(server.display(), wm().command, home);
        ASSERT_TRUE(awaitCondition([this] { return managing(); }, 30s))
            << wm().name << " did not start";
    }

    // Another instance of the manager takes over from the running one,
    // which leaves by itself once it has lost the screen.
    void replaceManager() {
        const Window former = selectionOwner();
        leavingManager = manager;
        manager = spawn(server.display(), wm().replacement(), home);
        ASSERT_TRUE(awaitCondition([&] { return selectionOwner() != former; }, 30s))
            << wm().name << " did not claim the screen from itself";
        const pid_t leavingGroup = leavingManager;
        EXPECT_NE(awaitExit(leavingManager, 30s), -1) << "the replaced " << wm().name << " left";
        launch::stop(leavingManager);
        kill(-leavingGroup, SIGTERM); // what it started, such as its session bus
        // Only the new one can now be taking in new windows.
        ASSERT_TRUE(awaitCondition([&] { return managing(former); }, 30s))
            << wm().name << " did not take over from itself";
    }

    // Starts the program and waits for its window to appear.
    void startProgram() {
        program = spawn(server.display(), {programPath()}, home);
        ASSERT_TRUE(awaitCondition(
            [this] { return (window = xscreen::findWindowByClass(display, "lorventa")) != 0; },
            30s))
            << "the window did not appear";
    }

    // Ends the program and waits for its window to be gone.
    void stopProgram() {
        launch::stop(program);
        awaitCondition([this] { return xscreen::findWindowByClass(display, "lorventa") == 0; },
                       10s);
        window = 0;
    }

    Window root() const { return DefaultRootWindow(display); }

    std::vector<long> property(Window w, const char* name) {
        return xscreen::longProperty(display, w, name);
    }

    bool inState(long state) {
        const auto wmState = property(window, "WM_STATE");
        return !wmState.empty() && wmState[0] == state;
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

    // The current desktop's work area; the whole screen where none is set
    // (kwin without a Plasma shell).
    std::array<long, 4> workArea() {
        const auto areas = property(root(), "_NET_WORKAREA");
        const auto desktop = property(root(), "_NET_CURRENT_DESKTOP");
        const std::size_t index = desktop.empty() ? 0 : static_cast<std::size_t>(desktop[0]) * 4;
        if (areas.size() < index + 4) {
            return {0, 0, GetParam().screenWidth, GetParam().screenHeight};
        }
        return {areas[index], areas[index + 1], areas[index + 2], areas[index + 3]};
    }

    // Where the frame's corner belongs: at its designed place, moved as little as
    // needed to keep the frame inside the work area.
    std::array<long, 2> designedCorner() {
        const auto f = frame();
        const auto area = workArea();
        auto fit = [](long want, long size, long start, long length) {
            return std::max(start, std::min(want, start + length - size));
        };
        return {fit(facts::PlaceLeft, f[2], area[0], area[2]),
                fit(facts::PlaceTop, f[3], area[1], area[3])};
    }

    // Taken in and framed by the manager, in the normal state, with its
    // frame at its place; whether that came about within the limit (a slow
    // program, as under the sanitizers, or a busy machine takes longer).
    bool placed(std::chrono::milliseconds limit) {
        return awaitCondition(
            [this] {
                const auto f = frame();
                const auto corner = designedCorner();
                return property(window, "_NET_FRAME_EXTENTS").size() == 4 && inState(NormalState) &&
                       f[0] == corner[0] && f[1] == corner[1];
            },
            limit);
    }

    // What the window has is on the screen where it stands (a compositing
    // manager, mutter or kwin, puts it there a moment after the window has
    // it); whether that came about within the limit.
    bool onScreen(std::chrono::milliseconds limit) {
        return awaitCondition(
            [this] {
                const auto client = xscreen::rootOrigin(display, window);
                const auto own = xscreen::captureWindow(display, window);
                return !own.rgb.empty() && xscreen::capture(display, root(), client[0], client[1],
                                                            own.width, own.height)
                                                   .rgb == own.rgb;
            },
            limit);
    }

    const OwnHome home{"lorventa-wm-home"}; // outlives the managers and the server
    XvfbServer server{{.width = GetParam().screenWidth, .height = GetParam().screenHeight}};
    Display* display = nullptr;
    pid_t manager = -1;
    pid_t leavingManager = -1;
    pid_t program = -1;
    Window window = 0;
};

class UnderWindowManager : public ManagedScreen {
  protected:
    void SetUp() override {
        ManagedScreen::SetUp();
        ASSERT_NO_FATAL_FAILURE(startManager());
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // Whether it got there is the placement test's to say.
        placed(10s);
    }

    bool hasAtom(const std::vector<long>& atoms, const char* name) {
        const Atom wanted = XInternAtom(display, name, False);
        return std::find(atoms.begin(), atoms.end(), static_cast<long>(wanted)) != atoms.end();
    }

    // The events of the given kinds that reach the program's window within
    // a time, through a connection of the test's own.
    std::vector<XEvent> eventsOnWindow(long mask, std::chrono::milliseconds during) {
        return eventsOnWindow(
            mask, [] { return false; }, during);
    }

    // The same, after `meanwhile` has run, until `done` holds (or the limit).
    std::vector<XEvent> eventsOnWindow(long mask, const std::function<bool()>& done,
                                       std::chrono::milliseconds limit,
                                       const std::function<void()>& meanwhile = {}) {
        Display* watcher = XOpenDisplay(server.display().c_str());
        XSelectInput(watcher, window, mask);
        XSync(watcher, False);
        if (meanwhile) {
            meanwhile();
        }
        std::vector<XEvent> seen;
        const auto end = std::chrono::steady_clock::now() + limit;
        for (bool last = false; !last;) {
            last = done() || std::chrono::steady_clock::now() >= end;
            XSync(watcher, False);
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
};

TEST_P(UnderWindowManager, FrameSitsAtItsPlaceInsideTheWorkArea) {
    const auto f = frame();
    const auto area = workArea();
    const bool roomy =
        area[0] + area[2] >= facts::PlaceLeft + f[2] && area[1] + area[3] >= facts::PlaceTop + f[3];
    if (roomy) {
        EXPECT_EQ(f[0], facts::PlaceLeft) << "the frame's left edge, not the client area's";
        EXPECT_EQ(f[1], facts::PlaceTop) << "the frame's top edge, title bar included";
    }
    EXPECT_GE(f[0], area[0]);
    EXPECT_GE(f[1], area[1]);
    EXPECT_LE(f[0] + f[2], area[0] + area[2]) << "the right edge is inside the work area";
    EXPECT_LE(f[1] + f[3], area[1] + area[3]) << "Выход is not under a panel";

    EXPECT_TRUE(onScreen(10s)) << "the screen shows the window's picture and texts where it stands";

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
    EXPECT_EQ(before.width, facts::ClientWidth);
    EXPECT_EQ(before.height, facts::ClientHeight);
    auto stateHas = [this](const char* name) {
        return hasAtom(property(window, "_NET_WM_STATE"), name);
    };
    // Once the manager has kept the window above others, asked for after
    // maximise, it has dealt with maximise too; then the program's refusal
    // (where the manager maximised all the same) has to have taken effect.
    const auto configures = eventsOnWindow(
        StructureNotifyMask,
        [&] {
            return stateHas("_NET_WM_STATE_ABOVE") && !stateHas("_NET_WM_STATE_MAXIMIZED_VERT") &&
                   !stateHas("_NET_WM_STATE_MAXIMIZED_HORZ");
        },
        5s,
        [&] {
            // As a pager, a taskbar or a shortcut asks for the user.
            sendToRoot(
                "_NET_WM_STATE",
                {1, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", 0)),
                 static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", 0)), 2});
            sendToRoot(
                "_NET_WM_STATE",
                {1, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", 0)), 0, 2});
        });
    EXPECT_TRUE(stateHas("_NET_WM_STATE_ABOVE")) << "the manager has dealt with the requests";
    std::string sizes;
    bool grew = false;
    for (const XEvent& e : configures) {
        if (e.type == ConfigureNotify && e.xconfigure.window == window) {
            sizes += std::to_string(e.xconfigure.width) + "x" +
                     std::to_string(e.xconfigure.height) + " ";
            grew = grew || e.xconfigure.width > facts::ClientWidth ||
                   e.xconfigure.height > facts::ClientHeight;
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
    std::string kinds;
    for (const XEvent& e : events) {
        kinds += std::to_string(e.type);
        if (e.type == PropertyNotify) {
            char* name = XGetAtomName(display, e.xproperty.atom);
            kinds += std::string("(") + name + ")";
            XFree(name);
        }
        kinds += " ";
    }
    EXPECT_LE(events.size(), 5u) << "events on the idle window in two seconds: " << kinds;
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
    // Each key changes what the window shows (a focus frame, a choice, the
    // next statement): the next key goes once the window has shown it, so
    // that none reaches the window before it has handled the one before.
    auto press = [&](unsigned long keysym) {
        const auto before = xscreen::captureWindow(display, window).rgb;
        xscreen::pressKey(display, keysym);
        for (int i = 0; i < 250 && xscreen::captureWindow(display, window).rgb == before; ++i) {
            std::this_thread::sleep_for(20ms);
        }
    };
    // Activated as a user does it, and again (as a user clicks again) where
    // a manager still busy with the new window took the focus elsewhere
    // before Enter reached Старт: Enter on Старт shows statement 1 with its
    // red number.
    int red = 0;
    for (int attempt = 0; attempt < 10 && red == 0; ++attempt) {
        sendToRoot("_NET_ACTIVE_WINDOW", {2, CurrentTime, 0, 0});
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
        Window focus = 0;
        int revert = 0;
        for (int i = 0; i < 300 && focus != window; ++i) {
            std::this_thread::sleep_for(10ms);
            XGetInputFocus(display, &focus, &revert);
        }
        press(XK_Return); // Старт
        red = xscreen::captureWindow(display, window)
                  .redPixels(facts::ClientWidth, facts::ClientHeight);
    }
    ASSERT_GT(red, 0) << "Enter on Старт shows statement 1 with its number";
    for (int n = 1; n <= facts::StatementCount; ++n) {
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
    EXPECT_EQ(shot.width, facts::ClientWidth);
    EXPECT_EQ(shot.height, facts::ClientHeight);
    EXPECT_EQ(shot.redPixels(shot.width, shot.height), 0) << "no question number: the verdict";
    // Every answer the first, worth the most: the highest total, and its
    // verdict line by line as its reference drawing has it.
    const std::string name =
        "/verdict-" + std::to_string(facts::verdictFor(facts::HighestTotal)) + ".png";
    const auto reference = xscreen::Shot::readPng(std::string(REFERENCE_DIR) + name);
    EXPECT_GT(reference.width, 0) << "no reference " << REFERENCE_DIR << name;
    const auto differences =
        xscreen::linesDiffer(shot, reference, layout::TextX, layout::TextY, layout::TextWidth,
                             layout::TextLines * layout::LineHeight, layout::LineHeight);
    EXPECT_TRUE(reference.width > 0 && differences.empty())
        << facts::HighestTotal << " points: not " << name
        << "'s text: " << ::testing::PrintToString(differences);
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root(), &screen);
    // A compositing manager (kwin) puts the window's new content on the
    // screen a moment after the window has it: the screenshot waits for it.
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root(), 0, 0, &left, &top, &child);
    for (int i = 0; i < 250 && xscreen::capture(display, root(), left, top, facts::ClientWidth,
                                                facts::ClientHeight)
                                       .redPixels(facts::ClientWidth, facts::ClientHeight) != 0;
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
    xscreen::pressKey(display, XK_Return); // changes nothing to wait for
    press(XK_Tab);
    bool moved = false;
    for (int i = 0; i < 250 && !moved; ++i) {
        std::this_thread::sleep_for(20ms);
        moved = xscreen::captureWindow(display, window).rgb != verdict;
    }
    EXPECT_TRUE(moved) << "Tab after Enter moved the focus";
    EXPECT_EQ(
        xscreen::captureWindow(display, window).redPixels(facts::ClientWidth, facts::ClientHeight),
        0)
        << "Enter on the form keeps the verdict";
}

// Every start lands at its place, however the manager answers: right after
// it has started (it may not yet say what it supports), right after another
// instance of it has taken over (the one leaving may take the new one's
// check window off the root), while another window is being taken in, and
// on a busy machine (the answer to the frame request comes late).
class RepeatedStarts : public ManagedScreen {
  protected:
    // Another client's window, mapped just before the program starts.
    void openAnotherWindow() {
        const Window other = XCreateSimpleWindow(display, root(), 10, 10, 200, 100, 0, 0, 0);
        XStoreName(display, other, "another window");
        XMapWindow(display, other);
        XFlush(display);
    }

    // Processes that keep both processors busy until they are stopped.
    void keepBusy() {
        for (auto& hog : hogs) {
            hog = fork();
            if (hog == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (;;) {
                    std::atomic_signal_fence(std::memory_order_seq_cst); // not optimised away
                }
            }
        }
    }

    void TearDown() override {
        for (auto& hog : hogs) {
            launch::stop(hog, SIGKILL);
        }
        ManagedScreen::TearDown();
    }

    std::array<pid_t, 2> hogs{-1, -1};
};

TEST_P(RepeatedStarts, FrameLandsAtItsPlaceOnEveryStart) {
    enum class Before { FreshManager, ReplacedManager, AnotherWindow, BusyMachine };
    const std::vector<std::pair<Before, const char*>> starts = {
        {Before::FreshManager, "right after the manager started"},
        {Before::FreshManager, "right after the manager started"},
        {Before::FreshManager, "right after the manager started"},
        {Before::ReplacedManager, "right after the manager was replaced"},
        {Before::ReplacedManager, "right after the manager was replaced"},
        {Before::ReplacedManager, "right after the manager was replaced"},
        {Before::AnotherWindow, "with another window just opened"},
        {Before::AnotherWindow, "with another window just opened"},
        {Before::BusyMachine, "on a busy machine"},
        {Before::BusyMachine, "on a busy machine"},
    };
    std::string table;
    int wrong = 0;
    for (std::size_t n = 0; n < starts.size(); ++n) {
        const auto [before, what] = starts[n];
        switch (before) {
        case Before::FreshManager:
            ASSERT_TRUE(stopManager()) << "the manager has left the screen";
            ASSERT_NO_FATAL_FAILURE(startManager());
            break;
        case Before::ReplacedManager:
            ASSERT_NO_FATAL_FAILURE(replaceManager());
            break;
        case Before::AnotherWindow:
            openAnotherWindow();
            break;
        case Before::BusyMachine:
            if (hogs[0] < 0) {
                keepBusy();
            }
            break;
        }
        ASSERT_NO_FATAL_FAILURE(startProgram());
        const auto limit = before == Before::BusyMachine ? 30s : 10s;
        const bool right = placed(limit) && onScreen(limit);
        const auto f = frame();
        const auto extents = property(window, "_NET_FRAME_EXTENTS");
        table += "start " + std::to_string(n + 1) + " " + what + ": frame at " +
                 std::to_string(f[0]) + "," + std::to_string(f[1]) + " (extents";
        for (long side : extents) {
            table += " " + std::to_string(side);
        }
        table += std::string(")") + (right ? "" : " WRONG (or not shown there)") + "\n";
        wrong += right ? 0 : 1;
        stopProgram();
    }
    EXPECT_EQ(wrong, 0) << wm().name << ", each start:\n" << table;
}

INSTANTIATE_TEST_SUITE_P(Managers, RepeatedStarts,
                         ::testing::Values(Case{&Openbox, 1280, 1024}, Case{&Icewm, 1280, 1024},
                                           Case{&Xfwm4, 1280, 1024}, Case{&Mutter, 1280, 1024},
                                           Case{&Kwin, 1280, 1024}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Managers, UnderWindowManager,
                         ::testing::Values(Case{&Openbox, 1280, 1024}, Case{&Icewm, 1280, 1024},
                                           Case{&Xfwm4, 1280, 1024}, Case{&Mutter, 1280, 1024},
                                           Case{&Kwin, 1280, 1024}, Case{&Icewm, 640, 480},
                                           Case{&Openbox, 640, 480}),
                         caseName);

} // namespace
