// A fixture for the Windows program under Wine, on a private X server,
// driven as a user drives it: real clicks through the server, and a probe
// that asks Windows (Wine) where the window is and what it is like. Wine
// runs in a virtual desktop the size of the screen, so that it draws the
// frame itself, as Windows does.
#pragma once

#include "tests/support/child_exit.h"
#include "tests/support/form_layout.h"
#include "tests/support/launch.h"
#include "tests/support/paint_wait.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace winetest {

using namespace std::chrono_literals;

// Runs a command under the project's Wine prefix and waits for it; gives
// what it wrote to standard output. The output goes through a file: Wine's
// own services, started on the way, keep the descriptor open long after.
inline std::string runWine(const std::string& prefix, const std::vector<std::string>& command,
                           const std::string& displayName = "") {
    const auto outPath = std::filesystem::temp_directory_path() /
                         ("lorventa-wine-" + std::to_string(getpid()) + ".out");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        return {};
    }
    launch::Options options;
    if (!displayName.empty()) {
        options.display = displayName;
    }
    options.environment = {{"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"}};
    options.out = out;
    const pid_t pid = launch::start(command, options);
    close(out);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
    std::ifstream in(outPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(outPath);
    return text.str();
}

// What the probe says of the window: names with their numbers, and the title.
struct Probe {
    std::map<std::string, std::vector<long>> values;
    std::string title;
    bool found = false;

    long operator()(const std::string& name, std::size_t index = 0) const {
        const auto it = values.find(name);
        return it != values.end() && index < it->second.size() ? it->second[index] : -1;
    }

    static Probe ask(const std::string& prefix, const std::string& displayName) {
        Probe probe;
        std::istringstream words(runWine(prefix, {"wine", LORVENTA_WINDOW_PROBE}, displayName));
        std::string name;
        std::vector<long>* current = nullptr;
        for (std::string word; words >> word;) {
            if (word == "title") {
                std::getline(words >> std::ws, probe.title);
                // The line ends as Windows ends lines.
                while (!probe.title.empty() && (probe.title.back() == '\r')) {
                    probe.title.pop_back();
                }
                break;
            }
            char* end = nullptr;
            const long number = std::strtol(word.c_str(), &end, 10);
            if (*end == '\0' && current != nullptr) {
                current->push_back(number);
            } else {
                current = &probe.values[word];
            }
        }
        probe.found = probe.values.count("outer") != 0;
        return probe;
    }
};

// A colour scheme of the desktop: the colours the form takes, as the
// registry and SetSysColors write them.
struct Scheme {
    std::array<int, 3> face;
    std::array<int, 3> text;
    std::array<int, 3> buttonText;
    std::array<int, 3> greyText;
    std::array<int, 3> window;

    static std::string joined(const std::array<int, 3>& c, char between) {
        return std::to_string(c[0]) + between + std::to_string(c[1]) + between +
               std::to_string(c[2]);
    }
};

// Wine's own default scheme, and a high-contrast one: white on black, grey
// text in green.
constexpr Scheme WineDefault{
    {245, 245, 245}, {0, 0, 0}, {0, 0, 0}, {166, 166, 166}, {255, 255, 255}};
constexpr Scheme HighContrast{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0}, {0, 0, 0}};

class WindowsProgram : public ::testing::Test {
  protected:
    // The densities and colour schemes a test writes go into the prefix a
    // user also tries the program in: its user settings are kept as they
    // were found and put back however the test ends.
    void SetUp() override {
        wine({"wineserver", "-k"});
        wine({"wineserver", "-w"}); // its registry written out
        std::ifstream in(userSettings(), std::ios::binary);
        ASSERT_TRUE(in) << userSettings();
        std::ostringstream text;
        text << in.rdbuf();
        keptSettings = text.str();
    }

    void TearDown() override {
        stop();
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        wine({"wineserver", "-w"});
        if (!keptSettings.empty()) {
            std::ofstream(userSettings(), std::ios::binary | std::ios::trunc) << keptSettings;
        }
    }

    std::filesystem::path userSettings() const {
        return std::filesystem::path(prefix) / "user.reg";
    }
    std::string keptSettings;

    // Starts the program in a fresh Wine session with the given density and
    // waits until its window is painted. With a show state ("/min", "/max"),
    // it is started as a shortcut with that state starts it; a program that
    // is a shortcut (.lnk) is started as the Start menu starts it.
    void start(int dpi, const std::string& showState = "", const Scheme& scheme = WineDefault) {
        ASSERT_TRUE(server.running());
        if (display == nullptr) {
            display = XOpenDisplay(server.display().c_str());
            ASSERT_NE(display, nullptr);
        }
        wine({"wineserver", "-k"});
        wine({"wineserver", "-w"});
        const auto settings = std::filesystem::temp_directory_path() /
                              ("lorventa-wine-" + std::to_string(getpid()) + ".reg");
        {
            std::ofstream reg(settings);
            char density[16];
            std::snprintf(density, sizeof density, "%08x", dpi);
            reg << "Windows Registry Editor Version 5.00\r\n\r\n"
                << "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n\"Desktop\"="
                   "\"Default\"\r\n\r\n"
                << "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"
                << "\"Default\"=\"1280x1024\"\r\n\r\n"
                << "[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n\"LogPixels\"=dword:" << density
                << "\r\n\r\n"
                << "[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n"
                << "\"ButtonFace\"=\"" << Scheme::joined(scheme.face, ' ') << "\"\r\n"
                << "\"WindowText\"=\"" << Scheme::joined(scheme.text, ' ') << "\"\r\n"
                << "\"ButtonText\"=\"" << Scheme::joined(scheme.buttonText, ' ') << "\"\r\n"
                << "\"GrayText\"=\"" << Scheme::joined(scheme.greyText, ' ') << "\"\r\n"
                << "\"Window\"=\"" << Scheme::joined(scheme.window, ' ') << "\"\r\n";
        }
        wine({"wine", "regedit", "/S", "Z:" + settings.string()});
        std::filesystem::remove(settings);
        wine({"wineserver", "-k"});
        wine({"wineserver", "-w"});

        launch::Options options;
        options.display = server.display();
        options.environment = {{"WINEPREFIX", prefix}, {"WINEDEBUG", "-all"}};
        options.environment.insert(options.environment.end(), programEnvironment.begin(),
                                   programEnvironment.end());
        const int errors =
            programErrors.empty()
                ? -1
                : open(programErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        options.err = errors;
        // A shortcut, or a show state, goes through the shell as Explorer
        // starts a program.
        std::vector<std::string> command = {"wine", program};
        if (!showState.empty() || program.ends_with(".lnk")) {
            command = {"wine", "start", "/wait"};
            if (!showState.empty()) {
                command.push_back(showState);
            }
            command.insert(command.end(), {"/unix", program});
        }
        pid = launch::start(command, options);
        if (errors >= 0) {
            close(errors);
        }
        const auto giveUp = std::chrono::steady_clock::now() + 90s;
        while (!(window = Probe::ask(prefix, server.display())).found &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_TRUE(window.found) << "the window did not appear";
        waitForPaint();
    }

    // The Wine prefix it runs in: the project's own unless a test makes one.
    std::string prefix = LORVENTA_WINE_PREFIX;
    std::string wine(const std::vector<std::string>& command, const std::string& displayName = "") {
        return runWine(prefix, command, displayName);
    }

    // The program started, what is added to its environment, and where its
    // standard error goes (nowhere when empty).
    std::string program = LORVENTA_WINDOWS_PROGRAM;
    std::vector<std::pair<std::string, std::string>> programEnvironment;
    std::string programErrors;

    // The exit status, or -1 if the program did not end in time.
    int waitForExit() { return awaitExit(pid, 30s); }

    void stop() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        wine({"wineserver", "-k"});
    }

    xscreen::Shot client() {
        return xscreen::capture(display, DefaultRootWindow(display), window("client", 0),
                                window("client", 1), window("client", 2), window("client", 3));
    }

    // Waits until the screen has stopped changing for a while; with `before`,
    // first until it differs from it.
    void waitForPaint(const xscreen::Shot* before = nullptr) {
        paint::waitForPaint(
            [this] {
                return xscreen::capture(display, DefaultRootWindow(display), 0, 0, 1280, 1024).rgb;
            },
            {.quiet = 400ms, .changeBy = 10s, .settleBy = 20s, .look = 50ms},
            before != nullptr ? &before->rgb : nullptr, [this] { return client().rgb; });
    }

    // A click inside the client area; waits for the repaint unless the click
    // ends the program.
    void clickClient(int x, int y, bool ends = false) {
        const auto before = client();
        xscreen::clickAt(display, window("client", 0) + x, window("client", 1) + y);
        if (!ends) {
            waitForPaint(&before);
        }
    }

    // Pixels of the question number's red in the client's top-left corner.
    int redPixels() { return client().redPixels(120, 24); }

    // The rightmost column with dark (text) pixels in a part of the client
    // area; -1 when there are none.
    int rightmostText(int left, int top, int right, int bottom) {
        const auto shot = client();
        int found = -1;
        for (int y = top; y < bottom && y < shot.height; ++y) {
            for (int x = left; x < right && x < shot.width; ++x) {
                const auto c = shot.at(x, y);
                if (c[0] + c[1] + c[2] < 240 && x > found) {
                    found = x;
                }
            }
        }
        return found;
    }

    // Every text ends inside its control, with room to spare: a face drawn
    // wider than it measures would run into the window's edge or the answer
    // group's frame.
    void expectTextsInside(const std::string& screen) {
        SCOPED_TRACE(screen);
        EXPECT_LT(rightmostText(0, 0, facts::ClientWidth, 110), facts::ClientWidth - 4)
            << "the label runs to the edge";
        EXPECT_LT(rightmostText(8, 114, 209, 217), 209 - 3) << "an answer runs into the frame";
    }

    // Whether the square where the two scroll bars meet shows, in the
    // window's face colour, at the client's bottom-right corner.
    bool scrollBarsShown() {
        const auto shot = client();
        const auto c = shot.at(shot.width - 6, shot.height - 6);
        return c == WineDefault.face;
    }

    // Pixels of exactly a colour in a part of the client area.
    int pixelsOf(const std::array<int, 3>& colour, int left, int top, int right, int bottom) {
        const auto shot = client();
        int found = 0;
        for (int y = top; y < bottom && y < shot.height; ++y) {
            for (int x = left; x < right && x < shot.width; ++x) {
                found += shot.at(x, y) == colour ? 1 : 0;
            }
        }
        return found;
    }

    // Whether the pale picture shows: its cream where no control lies.
    bool pictureShown(const Scheme& scheme) {
        const auto shot = client();
        for (const auto& [x, y] : {std::pair{300, 10}, std::pair{180, 90}, std::pair{320, 120}}) {
            if (shot.at(x, y) == scheme.face) {
                return false;
            }
        }
        return true;
    }

    // The window with a margin of the desktop around it, as far as the screen goes.
    void saveScreenshot(const std::string& name) {
        std::filesystem::create_directories(SCREENSHOT_DIR);
        const long left = std::clamp(window("outer", 0) - 20, 0L, 1279L);
        const long top = std::clamp(window("outer", 1) - 20, 0L, 1023L);
        const long right =
            std::clamp(window("outer", 0) + window("outer", 2) + 20, left + 1, 1280L);
        const long bottom =
            std::clamp(window("outer", 1) + window("outer", 3) + 20, top + 1, 1024L);
        xscreen::capture(display, DefaultRootWindow(display), static_cast<int>(left),
                         static_cast<int>(top), static_cast<int>(right - left),
                         static_cast<int>(bottom - top))
            .writePng(std::string(SCREENSHOT_DIR) + "/" + name + ".png");
    }

    XvfbServer server{{}};
    Display* display = nullptr;
    pid_t pid = -1;
    Probe window;
};

using namespace layout;

} // namespace winetest
