// The Windows program under Wine, on a private X server, driven as a user
// drives it: real clicks through the server, and a probe that asks Windows
// (Wine) where the window is and what it is like. Wine runs in a virtual
// desktop the size of the screen, so that it draws the frame itself, as
// Windows does.
#include "quiz/quiz_flow.h"
#include "quiz/score_keeper.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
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

namespace {

using namespace std::chrono_literals;

// Runs a command under the project's Wine prefix and waits for it; gives
// what it wrote to standard output. The output goes through a file: Wine's
// own services, started on the way, keep the descriptor open long after.
std::string runWine(const std::vector<std::string>& command, const std::string& displayName = "") {
    const auto outPath = std::filesystem::temp_directory_path() /
                         ("lorventa-wine-" + std::to_string(getpid()) + ".out");
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0) {
            _exit(127);
        }
        dup2(out, STDOUT_FILENO);
        close(out);
        setenv("WINEPREFIX", LORVENTA_WINE_PREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        if (displayName.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", displayName.c_str(), 1);
        }
        std::vector<char*> argv;
        for (const auto& word : command) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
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

    static Probe ask(const std::string& displayName) {
        Probe probe;
        std::istringstream words(runWine({"wine", LORVENTA_WINDOW_PROBE}, displayName));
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
        runWine({"wineserver", "-k"});
        runWine({"wineserver", "-w"}); // its registry written out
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
        runWine({"wineserver", "-w"});
        if (!keptSettings.empty()) {
            std::ofstream(userSettings(), std::ios::binary | std::ios::trunc) << keptSettings;
        }
    }

    static std::filesystem::path userSettings() {
        return std::filesystem::path(LORVENTA_WINE_PREFIX) / "user.reg";
    }
    std::string keptSettings;

    // Starts the program in a fresh Wine session with the given density and
    // waits until its window is painted. With a show state ("/min", "/max"),
    // it is started as a shortcut with that state starts it.
    void start(int dpi, const std::string& showState = "", const Scheme& scheme = WineDefault) {
        ASSERT_TRUE(server.running());
        if (display == nullptr) {
            display = XOpenDisplay(server.display().c_str());
            ASSERT_NE(display, nullptr);
        }
        runWine({"wineserver", "-k"});
        runWine({"wineserver", "-w"});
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
        runWine({"wine", "regedit", "/S", "Z:" + settings.string()});
        std::filesystem::remove(settings);
        runWine({"wineserver", "-k"});
        runWine({"wineserver", "-w"});

        pid = fork();
        if (pid == 0) {
            setenv("WINEPREFIX", LORVENTA_WINE_PREFIX, 1);
            setenv("WINEDEBUG", "-all", 1);
            setenv("DISPLAY", server.display().c_str(), 1);
            for (const auto& [name, value] : programEnvironment) {
                setenv(name.c_str(), value.c_str(), 1);
            }
            if (!programErrors.empty()) {
                const int errors = open(programErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (errors >= 0) {
                    dup2(errors, STDERR_FILENO);
                    close(errors);
                }
            }
            if (!showState.empty()) {
                execlp("wine", "wine", "start", "/wait", showState.c_str(), "/unix",
                       program.c_str(), static_cast<char*>(nullptr));
            }
            execlp("wine", "wine", program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto giveUp = std::chrono::steady_clock::now() + 90s;
        while (!(window = Probe::ask(server.display())).found &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_TRUE(window.found) << "the window did not appear";
        waitForPaint();
    }

    // The program started, what is added to its environment, and where its
    // standard error goes (nowhere when empty).
    std::string program = LORVENTA_WINDOWS_PROGRAM;
    std::vector<std::pair<std::string, std::string>> programEnvironment;
    std::string programErrors;

    // The exit status, or -1 if the program did not end in time.
    int waitForExit() {
        for (int i = 0; i < 300 && pid > 0; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    void stop() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        runWine({"wineserver", "-k"});
    }

    xscreen::Shot client() {
        return xscreen::capture(display, DefaultRootWindow(display), window("client", 0),
                                window("client", 1), window("client", 2), window("client", 3));
    }

    // Waits until the screen has stopped changing for a while; with `before`,
    // first until it differs from it.
    void waitForPaint(const xscreen::Shot* before = nullptr) {
        auto grab = [this] {
            return xscreen::capture(display, DefaultRootWindow(display), 0, 0, 1280, 1024).rgb;
        };
        const auto changeBy = std::chrono::steady_clock::now() + 10s;
        while (before != nullptr && client().rgb == before->rgb &&
               std::chrono::steady_clock::now() < changeBy) {
            std::this_thread::sleep_for(20ms);
        }
        auto last = grab();
        auto since = std::chrono::steady_clock::now();
        const auto giveUp = since + 20s;
        while (std::chrono::steady_clock::now() - since < 400ms &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(50ms);
            auto now = grab();
            if (now != last) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
            }
        }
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
        EXPECT_LT(rightmostText(0, 0, 333, 110), 333 - 4) << "the label runs to the edge";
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

// Where the controls lie at 96 dots per inch, in the client area.
constexpr int ButtonX = 240 + 37;
constexpr int StartY = 152 + 12;
constexpr int ExitY = 184 + 12;
int answerY(int item) {
    return 112 + 15 + 21 * item + 10;
}

TEST_F(WindowsProgram, OpensAtItsPlaceWithTitleIconAndNoMaximise) {
    start(96);
    saveScreenshot("windows-96dpi");
    EXPECT_EQ(window("outer", 0), 489) << "the outer frame's left edge";
    EXPECT_EQ(window("outer", 1), 291) << "the outer frame's top edge";
    EXPECT_EQ(window("client", 2), 333);
    EXPECT_EQ(window("client", 3), 233);
    EXPECT_EQ(window.title, "Лорвента");
    EXPECT_EQ(window("maximisebox"), 0);
    EXPECT_EQ(window("minimisebox"), 1);
    EXPECT_EQ(window("sizebox"), 1);
    EXPECT_EQ(window("active"), 1);
    EXPECT_FALSE(scrollBarsShown());

    // The icon's three links at the left of the title bar.
    const auto bar =
        xscreen::capture(display, DefaultRootWindow(display), window("outer", 0),
                         window("outer", 1), 28, window("client", 1) - window("outer", 1));
    int yellow = 0;
    int red = 0;
    int green = 0;
    for (int y = 0; y < bar.height; ++y) {
        for (int x = 0; x < bar.width; ++x) {
            const auto c = bar.at(x, y);
            yellow += c == std::array<int, 3>{246, 206, 24} ? 1 : 0;
            red += c == std::array<int, 3>{222, 40, 36} ? 1 : 0;
            green += c == std::array<int, 3>{46, 172, 58} ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 3);
    EXPECT_GT(red, 3);
    EXPECT_GT(green, 3);

    // A double click on the title bar maximises a window that may be maximised.
    const int barX = static_cast<int>(window("outer", 0) + 150);
    const int barY = static_cast<int>(window("close", 1));
    xscreen::clickAt(display, barX, barY);
    xscreen::clickAt(display, barX, barY);
    waitForPaint();
    const Probe after = Probe::ask(server.display());
    EXPECT_EQ(after("zoomed"), 0);
    EXPECT_EQ(after("outer", 2), window("outer", 2));
}

TEST_F(WindowsProgram, WholeRunByClicksEndsInAVerdictAndExitsWithZero) {
    start(96);
    EXPECT_EQ(redPixels(), 0) << "no question number on the intro";
    expectTextsInside("intro");
    clickClient(ButtonX, StartY); // Старт
    for (int n = 1; n <= 25; ++n) {
        ASSERT_GT(redPixels(), 20) << "the question number shows, statement " << n;
        expectTextsInside("statement " + std::to_string(n));
        clickClient(36, answerY(n % 4));
        clickClient(ButtonX, StartY); // Далее, then Результат
    }
    EXPECT_EQ(redPixels(), 0) << "the verdict hides the question number";
    expectTextsInside("verdict");
    saveScreenshot("windows-verdict");
    clickClient(ButtonX, StartY); // Сначала
    EXPECT_GT(redPixels(), 20) << "a new run begins";
    clickClient(ButtonX, ExitY, true); // Выход
    EXPECT_EQ(waitForExit(), 0);
}

TEST_F(WindowsProgram, CloseBoxEndsTheProgramWithZero) {
    start(96);
    clickClient(ButtonX, StartY);
    xscreen::clickAt(display, static_cast<int>(window("close", 0)),
                     static_cast<int>(window("close", 1)));
    EXPECT_EQ(waitForExit(), 0);
}

TEST_F(WindowsProgram, ShrunkWindowShowsScrollBars) {
    start(96);
    // The bottom-right corner of the frame, dragged up and to the left.
    const int x = static_cast<int>(window("outer", 0) + window("outer", 2) - 2);
    const int y = static_cast<int>(window("outer", 1) + window("outer", 3) - 2);
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    for (int step = 1; step <= 10; ++step) {
        std::this_thread::sleep_for(30ms);
        XTestFakeMotionEvent(display, DefaultScreen(display), x - 8 * step, y - 6 * step,
                             CurrentTime);
        XSync(display, False);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    waitForPaint();
    window = Probe::ask(server.display());
    EXPECT_EQ(window("client", 2), 333 - 80);
    EXPECT_EQ(window("client", 3), 233 - 60);
    EXPECT_TRUE(scrollBarsShown());
    saveScreenshot("windows-shrunk");
}

TEST_F(WindowsProgram, OpensInTheShowStateItWasStartedWith) {
    start(96, "/min");
    EXPECT_EQ(window("iconic"), 1);
    EXPECT_EQ(window("active"), 0) << "a minimised start takes no focus";
    stop();
    start(96, "/max");
    // Wine may report the state before the maximised size has reached the
    // window: the size is waited for, up to a few seconds.
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (window("client", 2) <= 333 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(200ms);
        window = Probe::ask(server.display());
    }
    EXPECT_EQ(window("zoomed"), 1);
    EXPECT_GT(window("client", 2), 333);
    saveScreenshot("windows-maximised");
}

// At 120 dots per inch the text grows and the controls move and grow with it;
// the window keeps its size, so the scroll bars show.
TEST_F(WindowsProgram, HigherDensityScalesTheContentInsideTheSameWindow) {
    // The rows the intro's dark text covers, top to bottom.
    auto textSpan = [this] {
        const auto shot = client();
        int first = -1;
        int last = -1;
        for (int y = 0; y < 90; ++y) {
            for (int x = 8; x < 220; ++x) {
                const auto c = shot.at(x, y);
                if (c[0] + c[1] + c[2] < 150) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return last - first;
    };
    start(96);
    const int span96 = textSpan();
    stop();
    start(120);
    saveScreenshot("windows-120dpi");
    EXPECT_EQ(window("dpi"), 120);
    EXPECT_EQ(window("client", 2), 333);
    EXPECT_EQ(window("client", 3), 233);
    EXPECT_TRUE(scrollBarsShown());
    EXPECT_GE(textSpan() * 100, span96 * 115) << span96;
}

// What the screen reader's client prints of a caption: its line breaks (CR)
// as Windows writes them (CR LF), shown as \\r\\n.
std::string printed(const std::string& caption) {
    std::string out;
    for (const char c : caption) {
        out += c == '\r' ? std::string("\\r\\n") : std::string(1, c);
    }
    return out;
}

// A screen reader in another process (Active Accessibility, as NVDA and
// JAWS read it) takes the whole quiz by default actions alone, choosing
// item (n - 1) mod 4 for statement n, and hears each change as a WinEvent.
TEST_F(WindowsProgram, ScreenReaderClientTakesTheWholeQuiz) {
    start(96);
    const Probe before = Probe::ask(server.display());
    EXPECT_EQ(before("oleacc"), 0) << "nothing of screen-reader support loaded without a client";

    // Lines end as Windows ends them; texts show their own breaks escaped.
    std::string print = runWine({"wine", LORVENTA_MSAA_CLIENT}, server.display());
    std::erase(print, '\r');
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(print.find("failed:"), std::string::npos) << print;
    EXPECT_NE(print.find("done 0"), std::string::npos) << print;
    auto shows = [&print](const std::string& line) {
        EXPECT_NE(print.find(line), std::string::npos) << "missing: " << line;
    };

    quiz::ScoreKeeper score;
    quiz::QuizFlow flow(score);
    flow.FormActivate();
    const std::string intro = printed(flow.controls().Label1.Caption);
    ASSERT_FALSE(intro.empty());
    flow.Button1Click();
    for (int n = 1; n <= 25; ++n) {
        flow.setItemIndex((n - 1) % 4);
        flow.RadioGroup1Click();
        flow.Button1Click();
    }
    const std::string verdict = printed(flow.controls().Label1.Caption);

    // The intro: the tree, in the client area's own coordinates.
    shows("tree intro\nclient \"Лорвента\" focusable at 0,0 333x233 action \"\" description \"" +
          intro + "\"\n  text \"");
    shows("  text \"Label2\" invisible,readonly");
    shows("  grouping \"Вариант ответа\" invisible at ");
    shows("    radiobutton \"полностью согласен (на)\" invisible at ");
    shows("  pushbutton \"Старт\" focusable,focused at 240,152 ");
    shows("  pushbutton \"Выход\" focusable at 240,184 ");
    shows("hit pushbutton \"Старт\"");
    shows("next after label1 text");
    shows("focus pushbutton \"Старт\"");
    shows("child 6 invalid");

    // The first statement, and what was heard on the way there.
    shows("client \"Лорвента\" focusable,focused at 0,0 333x233 action \"\" description \"Ворос "
          "№1. У меня хорошее чувство юмора.\"");
    shows("    radiobutton \"полностью согласен (на)\" focusable at ");
    shows(" action \"Check\" description \"У меня хорошее чувство юмора.\"");
    shows("  pushbutton \"Далее\" unavailable at 240,152 ");
    shows("event show grouping \"Вариант ответа\"");
    shows("event name text \"Ворос №1\"");
    shows("event name pushbutton \"Далее\"");
    shows("event description client \"Лорвента\"");
    shows("event focus client \"Лорвента\"");
    // Choosing the first answer, then Далее.
    shows("events after statement 1\nevent state radiobutton \"полностью согласен (на)\"");
    shows("event name text \"Ворос №2\"");

    // The verdict, the way back to the intro, and the objects after the end.
    shows("tree verdict\nclient \"Лорвента\" focusable,focused at 0,0 333x233 action \"\" "
          "description \"" +
          verdict + "\"");
    shows("  pushbutton \"Сначала\" focusable");
    shows("event hide grouping \"Вариант ответа\"");
    shows("after restart \"Ворос №1. У меня хорошее чувство юмора.\" \"Далее\"");
    shows("after exit refused");
}

// Libraries of system names dropped beside the program, as a web page can
// drop them into a Downloads folder, with Wine told to prefer such files as
// Windows does for a library that is not one of its "known" ones: the
// program never loads them, neither at start nor drawing nor when a screen
// reader's client asks for its accessible objects and takes the quiz.
TEST_F(WindowsProgram, LibrariesBesideTheProgramAreNeverLoaded) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("lorventa-downloads-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(LORVENTA_WINDOWS_PROGRAM, folder / "lorventa.exe");
    const std::vector<std::string> names = {"oleacc", "msimg32", "dwmapi"};
    for (const auto& name : names) {
        std::filesystem::copy_file(std::filesystem::path(LORVENTA_STAND_INS) / (name + ".dll"),
                                   folder / (name + ".dll"));
    }
    program = (folder / "lorventa.exe").string();
    programEnvironment = {{"WINEDLLOVERRIDES", "oleacc,msimg32,dwmapi=n,b;mscoree,mshtml="},
                          {"WINEDEBUG", "+loaddll"}};
    programErrors = (folder / "loader.log").string();
    start(96);

    std::string print = runWine({"wine", LORVENTA_MSAA_CLIENT}, server.display());
    EXPECT_NE(print.find("done 0"), std::string::npos) << "the client's whole run: " << print;
    EXPECT_EQ(waitForExit(), 0);
    stop();

    // Marks are named as the library was asked for ("MSIMG32.DLL"), so in
    // any case.
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = lower(entry.path().filename().string());
        EXPECT_FALSE(file.ends_with(".loaded"))
            << "a stand-in beside the program was loaded: " << file;
    }
    // Wine's loader trace: oleacc came for the client, from the system's
    // folder, and nothing of those names from the program's.
    std::ifstream in(programErrors);
    bool oleaccFromTheSystem = false;
    std::string loads;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Loaded L") == std::string::npos) {
            continue;
        }
        line = lower(line);
        loads += line + "\n";
        for (const auto& name : names) {
            if (line.find(name + ".dll") == std::string::npos) {
                continue;
            }
            EXPECT_EQ(line.find("lorventa-downloads"), std::string::npos)
                << "loaded from beside the program: " << line;
            oleaccFromTheSystem = oleaccFromTheSystem ||
                                  (name == "oleacc" && line.find("system32") != std::string::npos);
        }
    }
    EXPECT_TRUE(oleaccFromTheSystem) << "oleacc, for the client, from the system: " << loads;

    // The stand-ins work: one loaded on purpose leaves its mark.
    std::filesystem::copy_file(folder / "msimg32.dll", folder / "control.dll");
    runWine({"wine", "rundll32", (folder / "control.dll").string() + ",Nothing"});
    EXPECT_TRUE(std::filesystem::exists(folder / "control.dll.loaded"))
        << "a stand-in loaded on purpose left no mark";
    std::filesystem::remove_all(folder);
}

// The toolkit's preference files, which FLTK would create in the user's
// profile and in ProgramData the first time an option is asked for: the
// program keeps no settings, and after a run neither folder holds any.
TEST_F(WindowsProgram, KeepsNoToolkitPreferences) {
    const auto drive = std::filesystem::path(LORVENTA_WINE_PREFIX) / "drive_c";
    auto toolkitFolders = [&drive] {
        std::vector<std::filesystem::path> found;
        for (const char* top : {"users", "ProgramData"}) {
            std::error_code error;
            for (auto it = std::filesystem::recursive_directory_iterator(
                     drive / top, std::filesystem::directory_options::skip_permission_denied,
                     error);
                 it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
                if (it->is_symlink()) {
                    it.disable_recursion_pending(); // the profile's links into Z:
                } else if (it->path().filename() == "fltk.org") {
                    found.push_back(it->path());
                }
            }
        }
        return found;
    };
    for (const auto& folder : toolkitFolders()) {
        std::filesystem::remove_all(folder); // left by an earlier build's program
    }
    start(96);
    clickClient(ButtonX, StartY); // Старт
    clickClient(36, answerY(1));  // an answer, its focus frame drawn
    clickClient(ButtonX, StartY); // Далее
    ASSERT_GT(redPixels(), 20) << "statement 2";
    clickClient(ButtonX, ExitY, true);
    EXPECT_EQ(waitForExit(), 0);
    stop();
    const auto left = toolkitFolders();
    EXPECT_TRUE(left.empty()) << "preference folder left: "
                              << (left.empty() ? "" : left[0].string());
}

// A high-contrast scheme, set before the program starts: the form, the
// group and the buttons in its face colour, texts and captions in its text
// colours, no picture under the labels, the counter still red, and the
// caption of the disabled Далее in the scheme's grey text.
TEST_F(WindowsProgram, HighContrastSchemeColoursTheFormWithoutThePicture) {
    start(96, "", HighContrast);
    saveScreenshot("windows-high-contrast-intro");
    EXPECT_FALSE(pictureShown(HighContrast));
    EXPECT_GT(pixelsOf(HighContrast.text, 8, 24, 330, 70), 100) << "the intro's text";
    EXPECT_GT(pixelsOf(HighContrast.face, 240, 152, 315, 177), 1000) << "Старт's face";
    EXPECT_GT(pixelsOf(HighContrast.buttonText, 240, 152, 315, 177), 20) << "Старт's caption";

    clickClient(ButtonX, StartY); // Старт
    saveScreenshot("windows-high-contrast-statement");
    EXPECT_GT(redPixels(), 20) << "the question number stays red";
    EXPECT_GT(pixelsOf(HighContrast.greyText, 240, 152, 315, 177), 20) << "disabled Далее";
    EXPECT_EQ(pixelsOf(HighContrast.buttonText, 244, 156, 311, 173), 0) << "Далее not as enabled";
    EXPECT_GT(pixelsOf(HighContrast.face, 8, 112, 209, 217), 10000) << "the group's face";
    EXPECT_GT(pixelsOf(HighContrast.text, 8, 112, 209, 217), 100) << "the answers' texts";

    clickClient(36, answerY(0));
    EXPECT_EQ(pixelsOf(HighContrast.greyText, 240, 152, 315, 177), 0) << "Далее enabled";
    EXPECT_GT(pixelsOf(HighContrast.buttonText, 240, 152, 315, 177), 20);
}

} // namespace
