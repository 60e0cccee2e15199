// The built program, started as a user starts it, on a private X server.
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        // LORVENTA_PROGRAM points the tests at an installed copy instead.
        const char* installed = std::getenv("LORVENTA_PROGRAM");
        const char* program = installed != nullptr ? installed : LORVENTA_PROGRAM;
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", server.display().c_str(), 1);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && window == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            window = xscreen::findWindowByClass(display, "lorventa");
        }
        ASSERT_NE(window, 0u) << "the window did not appear";
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // first paint
    }

    void TearDown() override {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    // The exit status, or -1 if the program did not end within five seconds.
    int waitForExit() {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    void clickClient(int x, int y) {
        const auto origin = xscreen::rootOrigin(display, window);
        xscreen::clickAt(display, origin[0] + x, origin[1] + y);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    std::vector<long> cardinals(const char* property) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<long> values;
        if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 8192,
                               False, AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr) {
            const auto* longs = reinterpret_cast<const long*>(data);
            values.assign(longs, longs + count);
            XFree(data);
        }
        return values;
    }

    XvfbServer server{{}};
    Display* display = nullptr;
    pid_t pid = -1;
    Window window = 0;
};

TEST_F(Program, OpensAtItsPlaceWithTitleIconAndNoMaximise) {
    const auto origin = xscreen::rootOrigin(display, window);
    EXPECT_EQ(origin[0], 489);
    EXPECT_EQ(origin[1], 291);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.width, 333);
    EXPECT_EQ(attributes.height, 233);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_STREQ(hint.res_name, "lorventa");
    XFree(hint.res_name);
    XFree(hint.res_class);

    XTextProperty text{};
    ASSERT_NE(XGetWMName(display, window, &text), 0);
    char** list = nullptr;
    int n = 0;
    ASSERT_GE(Xutf8TextPropertyToTextList(display, &text, &list, &n), Success);
    ASSERT_GE(n, 1);
    EXPECT_STREQ(list[0], "Лорвента");
    XFreeStringList(list);
    XFree(text.value);

    const auto icon = cardinals("_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2u + 32u * 32u);
    EXPECT_EQ(icon[0], 32);
    EXPECT_EQ(icon[1], 32);
    int transparent = 0;
    for (std::size_t i = 2; i < 2 + 32 * 32; ++i) {
        transparent += ((icon[i] >> 24) & 0xff) == 0 ? 1 : 0;
    }
    EXPECT_GT(transparent, 100) << "the links stand on a transparent ground";

    const auto motif = cardinals("_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    constexpr long FuncMaximize = 1L << 4;
    constexpr long DecorMaximize = 1L << 6;
    EXPECT_EQ(motif[1] & FuncMaximize, 0);
    EXPECT_EQ(motif[2] & DecorMaximize, 0);
    EXPECT_NE(motif[1] & (1L << 1), 0) << "still resizable";
}

TEST_F(Program, ExitButtonEndsTheProgramWithStatusZero) {
    clickClient(240 + 37, 152 + 12); // Старт
    clickClient(20, 112 + 30);       // an answer
    clickClient(240 + 37, 184 + 12); // Выход
    EXPECT_EQ(waitForExit(), 0);
}

TEST_F(Program, CloseBoxEndsTheProgramWithStatusZero) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    EXPECT_EQ(waitForExit(), 0);
}

TEST_F(Program, EscapeLeavesTheWindowOpen) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    xscreen::pressKey(display, XK_Escape);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
}

} // namespace
