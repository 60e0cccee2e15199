// The built program, started as a user starts it, on a private X server.
#include "tests/support/child_exit.h"
#include "tests/support/form_layout.h"
#include "tests/support/launch.h"
#include "tests/support/own_home.h"
#include "tests/support/paint_wait.h"
#include "tests/support/test_facts.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class Program : public ::testing::Test {
  protected:
    // What a variant of the fixture sets up before the program starts: the
    // environment it gets, and anything done to the X server first.
    virtual std::vector<std::pair<std::string, std::string>> environment() const { return {}; }
    virtual void prepareServer() {}
    // The program to start: the built one, or the copy LORVENTA_PROGRAM names.
    virtual std::string program() const {
        const char* installed = std::getenv("LORVENTA_PROGRAM");
        return installed != nullptr ? installed : LORVENTA_PROGRAM;
    }
    // Where its error output goes: a descriptor, or -1 for the test's own.
    virtual int errorOutput() const { return -1; }

    void SetUp() override {
        ASSERT_TRUE(server.running());
        display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        prepareServer();
        const auto extra = environment();
        // The program's window goes away when it ends; that is no error here.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // LORVENTA_LAUNCHER runs it under a tool such as valgrind.
        std::vector<std::string> command = words(std::getenv("LORVENTA_LAUNCHER"));
        slow = !command.empty();
        command.emplace_back(program());
        launch::Options options;
        options.display = server.display();
        options.err = errorOutput();
        options.environment.assign(extra.begin(), extra.end());
        pid = launch::start(command, options);
        for (int i = 0; i < (slow ? 6000 : 500) && window == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            window = xscreen::findWindowByClass(display, "lorventa");
        }
        ASSERT_NE(window, 0u) << "the window did not appear";
        waitForPaint();
    }

    static std::vector<std::string> words(const char* text) {
        std::vector<std::string> out;
        std::istringstream split(text != nullptr ? text : "");
        for (std::string word; split >> word;) {
            out.push_back(word);
        }
        return out;
    }

    // Waits until the window's pixels have stopped changing for a while.
    // With `before`, first waits for the window (or the part `changed`
    // shows) to differ from it, so that a slow program is not mistaken for a
    // quiet one.
    void waitForPaint(const std::vector<unsigned char>* before = nullptr,
                      const std::function<paint::Pixels()>& changed = {}) {
        using std::chrono::milliseconds;
        using std::chrono::seconds;
        paint::waitForPaint([this] { return xscreen::captureWindow(display, window).rgb; },
                            {.quiet = milliseconds(slow ? 1500 : 150),
                             .changeBy = seconds(slow ? 60 : 5),
                             .settleBy = seconds(slow ? 60 : 10)},
                            before, changed);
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

    // The exit status, or -1 if the program did not end in time.
    int waitForExit() { return awaitExit(pid, std::chrono::seconds(slow ? 60 : 5)); }

    // Clicks and, unless the click ends the program, waits until the window
    // has stopped repainting.
    void clickClient(int x, int y, bool ends = false) {
        const auto before = xscreen::captureWindow(display, window).rgb;
        const auto origin = xscreen::rootOrigin(display, window);
        xscreen::clickAt(display, origin[0] + x, origin[1] + y);
        if (!ends) {
            waitForPaint(&before);
        }
    }

    int redPixels() { return xscreen::captureWindow(display, window).redPixels(120, 24); }

    // A key that changes what the window shows, and the repaint it causes.
    void press(unsigned long keysym, bool shift = false) {
        const auto before = xscreen::captureWindow(display, window).rgb;
        xscreen::pressKey(display, keysym, shift);
        waitForPaint(&before);
    }

    // Keys that end in the next statement or the verdict, read in order:
    // waits until the question number has changed or gone (the last key's
    // doing, whatever the keys before it repainted), then for the window to
    // settle.
    void typeOnToTheNext(const std::vector<unsigned long>& keysyms) {
        const auto number = [this] { return xscreen::capture(display, window, 0, 0, 120, 24).rgb; };
        const auto before = number();
        for (const unsigned long keysym : keysyms) {
            xscreen::pressKey(display, keysym);
        }
        waitForPaint(&before, number);
    }

    std::vector<long> cardinals(const char* property) {
        return xscreen::longProperty(display, window, property);
    }

    XvfbServer server{{}};
    bool slow = false;
    Display* display = nullptr;
    pid_t pid = -1;
    Window window = 0;
};

using namespace layout;

TEST_F(Program, OpensAtItsPlaceWithTitleIconAndNoMaximise) {
    const auto origin = xscreen::rootOrigin(display, window);
    EXPECT_EQ(origin[0], facts::PlaceLeft);
    EXPECT_EQ(origin[1], facts::PlaceTop);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    EXPECT_EQ(attributes.width, facts::ClientWidth);
    EXPECT_EQ(attributes.height, facts::ClientHeight);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_STREQ(hint.res_name, "lorventa");
    XFree(hint.res_name);
    XFree(hint.res_class);

    EXPECT_EQ(xscreen::legacyTitle(display, window), quiz::texts::WindowTitle);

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
    clickClient(ButtonX, StartY); // Старт
    clickClient(36, answerY(1));  // an answer
    clickClient(ButtonX, ExitY);  // Выход
    EXPECT_EQ(waitForExit(), 0);
}

// Whole runs, each to its verdict and again from Сначала, with the answers
// that put the total either side of each edge between the verdicts
// (test_facts.h): the verdict's text (above the buttons) is the same within
// a verdict's range and changes at its edges, and it is the one the total
// calls for, line by line as its reference drawing has it
// (tests/reference/verdict-N.png). The last run is taken by keys alone.
TEST_F(Program, WholeRunsByClicksEndInTheVerdictTheirAnswersCallFor) {
    constexpr auto runs = facts::edgeRuns();
    std::vector<xscreen::Shot> verdicts;
    EXPECT_EQ(redPixels(), 0) << "no question number on the intro";
    clickClient(ButtonX, StartY); // Старт
    for (const auto& run : runs) {
        for (int n = 1; n <= facts::StatementCount; ++n) {
            ASSERT_GT(redPixels(), 20) << "the question number shows, statement " << n;
            const int item = run.itemFor(n);
            if (&run == &runs.back()) {
                // Tab to the answers (the first takes the focus), the arrow
                // down to the item or Space on the first, Tab to Далее (then
                // Результат) and Enter.
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
                std::vector<unsigned long> keys = {XK_Tab};
                keys.insert(keys.end(), static_cast<std::size_t>(item), XK_Down);
                if (item == 0) {
                    keys.push_back(XK_space);
                }
                keys.insert(keys.end(), {XK_Tab, XK_Return});
                typeOnToTheNext(keys);
            } else {
                clickClient(36, answerY(item));
                clickClient(ButtonX, StartY);
            }
        }
        EXPECT_EQ(redPixels(), 0) << "the verdict hides the question number";
        verdicts.push_back(xscreen::capture(display, window, 0, 0, facts::ClientWidth, 150));
        EXPECT_GT(verdicts.back().darkPixels(), 200) << "a verdict shows for " << run.total;
        const std::string name = "verdict-" + std::to_string(run.verdict) + ".png";
        std::filesystem::create_directories(SCREENSHOT_DIR);
        verdicts.back().writePng(std::string(SCREENSHOT_DIR) + "/" + name);
        const auto reference = xscreen::Shot::readPng(std::string(REFERENCE_DIR) + "/" + name);
        EXPECT_GT(reference.width, 0) << "no reference " << REFERENCE_DIR << "/" << name;
        const auto differences =
            xscreen::linesDiffer(verdicts.back(), reference, TextX, TextY, TextWidth,
                                 TextLines * LineHeight, LineHeight);
        EXPECT_TRUE(reference.width > 0 && differences.empty())
            << run.total << " points: not verdict " << run.verdict
            << "'s text: " << ::testing::PrintToString(differences);
        clickClient(ButtonX, StartY); // Сначала
        EXPECT_GT(redPixels(), 20) << "a new run begins";
    }
    for (std::size_t i = 1; i < runs.size(); ++i) {
        EXPECT_EQ(verdicts[i - 1].rgb == verdicts[i].rgb, runs[i - 1].verdict == runs[i].verdict)
            << runs[i - 1].total << " and " << runs[i].total << " points";
    }
    clickClient(ButtonX, ExitY, true);
    EXPECT_EQ(waitForExit(), 0);
}

// A manager that maximises the window all the same is asked to take the
// state back once for each time it sets it, not again for each rewrite of
// the state while it declines. The test plays the manager: it sets the
// window's state and reads the requests the program sends to the root.
TEST_F(Program, AMaximisedStateIsRefusedOnceEachTimeItIsSet) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const long vert =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    const long horz =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    const long focused = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FOCUSED", False));
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const auto setState = [&](std::vector<long> atoms) {
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        XFlush(display);
    };
    int refusals = 0;
    // Counts the program's refusals among the requests that have come.
    const auto readRequests = [&] {
        XSync(display, False);
        for (XEvent event{}; XCheckTypedEvent(display, ClientMessage, &event) == True;) {
            const auto& message = event.xclient;
            refusals += message.window == window && message.message_type == state &&
                                message.data.l[0] == 0 && message.data.l[1] == vert &&
                                message.data.l[2] == horz
                            ? 1
                            : 0;
        }
    };
    // Reads them until `wanted` refusals in all have come.
    const auto awaitRefusals = [&](int wanted) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (readRequests(); refusals < wanted && std::chrono::steady_clock::now() < giveUp;
             readRequests()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    setState({vert, horz});
    awaitRefusals(1);
    ASSERT_EQ(refusals, 1) << "the maximised state set is refused";
    // The manager declines: it writes the state again, and changes another
    // part of it, the window still maximised. The program reads its events
    // in order: once a key sent after them has moved the focus, it has read
    // them all (the state still maximised), and sent what it sends.
    for (int i = 0; i < 5; ++i) {
        setState({vert, horz});
    }
    setState({vert, horz, focused});
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    press(XK_Tab);
    readRequests();
    EXPECT_EQ(refusals, 1) << "no refusal again while the manager declines";
    // Then it takes the state back (read so before it is set again).
    setState({focused});
    press(XK_Tab);
    // A new request: set again, it is refused again.
    setState({vert, horz, focused});
    awaitRefusals(2);
    EXPECT_EQ(refusals, 2) << "a refusal each time the state is set";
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

// Escape, then Enter: the program handles keys in order, so once Enter has
// pressed Старт the Escape before it was handled too.
TEST_F(Program, EscapeLeavesTheWindowOpen) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const auto intro = xscreen::captureWindow(display, window).rgb;
    xscreen::pressKey(display, XK_Escape);
    xscreen::pressKey(display, XK_Return);
    waitForPaint(&intro);
    EXPECT_GT(redPixels(), 20) << "Enter after Escape pressed Старт";
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "Escape ended the program";
}

// The program started where it cannot run: it says why and exits with 1.
TEST(ProgramStart, FailsWithAClearMessageAndStatusOne) {
    XvfbServer server{{}};
    ASSERT_TRUE(server.running());
    const auto noFonts = std::filesystem::path(::testing::TempDir()) /
                         ("lorventa-nofonts-" + std::to_string(getpid()) + ".conf");
    {
        std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                               << ::testing::TempDir() << "</cachedir></fontconfig>\n";
    }
    struct Case {
        const char* name;
        const char* display; // nullptr: DISPLAY unset
        bool withoutFonts;
        std::string message;
    };
    const Case cases[] = {
        {"no display", nullptr, false,
         "lorventa: cannot open the X display (DISPLAY is not set)\n"},
        {"empty display", "", false, "lorventa: cannot open the X display (DISPLAY is not set)\n"},
        {"no server", ":9999", false, "lorventa: cannot open the X display \":9999\" (is the X"},
        {"no fonts", server.display().c_str(), true,
         "lorventa: no font with Cyrillic letters is installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int errors[2];
        ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
        launch::Options options;
        options.err = errors[1];
        if (c.display != nullptr) {
            options.display = c.display;
        }
        if (c.withoutFonts) {
            options.environment.emplace_back("FONTCONFIG_FILE", noFonts.string());
        }
        const char* program = std::getenv("LORVENTA_PROGRAM");
        const pid_t pid = launch::start({program != nullptr ? program : LORVENTA_PROGRAM}, options);
        close(errors[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(errors[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
    }
    std::filesystem::remove(noFonts);
}

// The Russian title and the keyboard in the locales users have, with a
// Russian keyboard layout as the only one: the window has no text entry,
// and its keys must not depend on the locale's input method.
class ProgramInLocale : public Program, public ::testing::WithParamInterface<const char*> {
  protected:
    static void SetUpTestSuite() {
        // ru_RU.UTF-8 built for the tests alone, so the machine is not changed.
        locales = std::filesystem::path(::testing::TempDir()) /
                  ("lorventa-locales-" + std::to_string(getpid()));
        std::filesystem::create_directories(locales);
        const std::string command = "localedef -i ru_RU -f UTF-8 '" +
                                    (locales / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(std::filesystem::exists(locales / "ru_RU.UTF-8" / "LC_CTYPE"));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(locales); }

    std::vector<std::pair<std::string, std::string>> environment() const override {
        std::vector<std::pair<std::string, std::string>> env{{"LC_ALL", GetParam()}};
        if (std::string(GetParam()).starts_with("ru_RU")) {
            env.emplace_back("LOCPATH", locales.string());
        }
        return env;
    }
    void prepareServer() override {
        const std::string command = "setxkbmap -display '" + server.display() + "' ru";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<unsigned char> pixels() { return xscreen::captureWindow(display, window).rgb; }

    // The rows above the answers: the question number and the statement.
    std::vector<unsigned char> texts() {
        const auto shot = xscreen::captureWindow(display, window);
        const auto rows = static_cast<std::size_t>(std::min(shot.height, 110));
        return {shot.rgb.begin(),
                shot.rgb.begin() +
                    static_cast<long>(rows * static_cast<std::size_t>(shot.width) * 3)};
    }

    static std::filesystem::path locales;
};
std::filesystem::path ProgramInLocale::locales;

TEST_P(ProgramInLocale, TitleReadsRightAndTheKeyboardDrivesTheQuiz) {
    EXPECT_EQ(xscreen::byteProperty(display, window, "_NET_WM_NAME"), "Лорвента");
    EXPECT_EQ(xscreen::legacyTitle(display, window), "Лорвента") << "the legacy WM_NAME";

    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    EXPECT_EQ(redPixels(), 0);
    press(XK_Return); // Старт
    EXPECT_GT(redPixels(), 20) << "Enter pressed Старт";
    const auto statementOne = pixels();
    const auto statementOneTexts = texts();
    // Enter, then Tab: once Tab has moved the focus to the answers, the
    // Enter before it was handled too.
    xscreen::pressKey(display, XK_Return);
    press(XK_Tab); // the answers
    EXPECT_EQ(texts(), statementOneTexts)
        << "the focus left the disabled Далее: Enter does nothing";
    press(XK_space); // the first answer
    press(XK_Down);  // the second
    const auto answered = pixels();
    EXPECT_NE(answered, statementOne) << "Space and Down chose an answer";
    press(XK_Tab);    // Далее
    press(XK_Return); // statement 2
    EXPECT_NE(pixels(), answered) << "Enter on Далее went on";
    EXPECT_GT(redPixels(), 20);
    press(XK_Tab);       // the answers
    press(XK_Tab, true); // back round to Выход, past the disabled Далее
    xscreen::pressKey(display, XK_space);
    EXPECT_EQ(waitForExit(), 0) << "Shift+Tab reached Выход and Space pressed it";
}

INSTANTIATE_TEST_SUITE_P(Locales, ProgramInLocale, ::testing::Values("C", "C.UTF-8", "ru_RU.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });

} // namespace

// A desktop announces an accessibility bus that never answers (its socket
// accepts connections and says nothing), or one that is gone; or a session
// bus, where the program asks whether assistive technologies are on, never
// answers: the window opens and answers clicks as it does without one, and
// the program ends as usual. Waiting for such a bus would hold the window
// for 25 seconds.
struct UnansweringBus {
    const char* name;
    bool listening;  // the socket accepts connections; else it is gone
    bool sessionBus; // the session bus is silent; else the announced one
};

class ProgramWithUnansweringBus : public Program,
                                  public ::testing::WithParamInterface<UnansweringBus> {
  protected:
    std::vector<std::pair<std::string, std::string>> environment() const override {
        if (!GetParam().sessionBus) {
            return {};
        }
        return {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath().string()}};
    }

    std::filesystem::path socketPath() const {
        return std::filesystem::path(::testing::TempDir()) /
               ("lorventa-bus-" + std::to_string(getpid()));
    }

    void prepareServer() override {
        std::filesystem::remove(socketPath());
        if (GetParam().listening) {
            listener = socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(listener, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
            ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ASSERT_EQ(listen(listener, 16), 0);
        }
        if (!GetParam().sessionBus) {
            const std::string value = "unix:path=" + socketPath().string();
            XChangeProperty(display, DefaultRootWindow(display),
                            XInternAtom(display, "AT_SPI_BUS", False), XA_STRING, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(value.c_str()),
                            static_cast<int>(value.size()));
            XSync(display, False);
        }
    }

    void TearDown() override {
        Program::TearDown();
        if (listener >= 0) {
            close(listener);
        }
        std::filesystem::remove(socketPath());
    }

    int listener = -1;
};

TEST_P(ProgramWithUnansweringBus, OpensAndAnswersAsWithout) {
    EXPECT_EQ(redPixels(), 0);
    clickClient(ButtonX, StartY); // Старт: the first statement, its number in red
    EXPECT_GT(redPixels(), 20);
    clickClient(ButtonX, ExitY, true);
    EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(, ProgramWithUnansweringBus,
                         ::testing::Values(UnansweringBus{"Hung", true, false},
                                           UnansweringBus{"Gone", false, false},
                                           UnansweringBus{"SessionBusHung", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The program with a home and XDG folders of its own, empty but for what a
// test puts there: the program reads and keeps no settings, so it leaves
// them as it found them, and a preference file of its toolkit's there
// changes nothing.
class ProgramWithOwnHome : public Program {
  protected:
    void SetUp() override {
        putInHome();
        before = contents();
        systemPrefs = systemPreferences();
        Program::SetUp();
    }

    virtual void putInHome() {}

    std::vector<std::pair<std::string, std::string>> environment() const override {
        return home.environment();
    }

    // Every file and folder under the home, with its size and time.
    std::string contents() const {
        std::string listing;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path)) {
            listing += std::filesystem::relative(entry.path(), home.path).string();
            if (entry.is_regular_file()) {
                listing += " " + std::to_string(entry.file_size()) + " " +
                           std::to_string(entry.last_write_time().time_since_epoch().count());
            }
            listing += "\n";
        }
        return listing;
    }

    // The toolkit's system-wide preference file, as it stands: FLTK 1.3
    // creates and rewrites it on each start when run by root.
    static std::string systemPreferences() {
        const std::filesystem::path file = "/etc/fltk/fltk.org/fltk.prefs";
        std::error_code error;
        if (!std::filesystem::exists(file, error)) {
            return "absent";
        }
        return std::to_string(
            std::filesystem::last_write_time(file, error).time_since_epoch().count());
    }

    // The pixels of a part of the window.
    std::vector<unsigned char> part(int left, int top, int width, int height) {
        const auto shot = xscreen::captureWindow(display, window);
        std::vector<unsigned char> pixels;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const auto c = shot.at(x, y);
                pixels.insert(pixels.end(), c.begin(), c.end());
            }
        }
        return pixels;
    }

    const OwnHome home{"lorventa-home"};
    std::string before;
    std::string systemPrefs;
};

TEST_F(ProgramWithOwnHome, WholeRunByKeysLeavesHomeAndSystemAsTheyWere) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    press(XK_Return); // Старт
    ASSERT_GT(redPixels(), 20) << "statement 1";
    for (int n = 1; n <= facts::StatementCount; ++n) {
        press(XK_Tab);    // the answers
        press(XK_space);  // the first one
        press(XK_Tab);    // Далее, then Результат
        press(XK_Return); // on
    }
    EXPECT_EQ(redPixels(), 0) << "the verdict";
    press(XK_Tab); // Сначала
    press(XK_Tab); // Выход
    xscreen::pressKey(display, XK_space);
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(contents(), before) << "the program created or changed files in its home";
    EXPECT_EQ(systemPreferences(), systemPrefs) << "/etc/fltk/fltk.org/fltk.prefs";
}

class ProgramWithToolkitPreferences : public ProgramWithOwnHome {
  protected:
    // What a user or another FLTK program may have left: no focus frame,
    // and arrow keys that move the focus between controls.
    void putInHome() override {
        std::filesystem::create_directories(home.path / ".fltk" / "fltk.org");
        std::ofstream(home.path / ".fltk" / "fltk.org" / "fltk.prefs")
            << "; FLTK preferences file format 1.0\n; vendor: fltk.org\n"
               "; application: fltk\n\n[.]\n\n[./options]\n\nArrowFocus:1\nVisibleFocus:0\n";
    }
};

TEST_F(ProgramWithToolkitPreferences, ChangeNothing) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    press(XK_Return); // Старт
    ASSERT_GT(redPixels(), 20) << "statement 1";
    // The answers' area: marks and captions.
    const auto answers = [this] { return part(8, 112, 201, 105); };
    const auto first = [this] { return part(12, answerY(0) - 9, 20, 18); };
    const auto second = [this] { return part(12, answerY(1) - 9, 20, 18); };
    const auto unfocused = answers();
    press(XK_Tab); // the first answer takes the focus, chosen by nobody
    EXPECT_NE(answers(), unfocused) << "the focus frame is drawn on the first answer";
    press(XK_space); // chosen
    const auto firstChosen = first();
    const auto secondUnchosen = second();
    press(XK_Down); // the second answer is chosen
    EXPECT_NE(first(), firstChosen) << "Down left the first answer";
    EXPECT_NE(second(), secondUnchosen) << "Down chose the second answer";
    press(XK_Tab); // Далее
    press(XK_Return);
    EXPECT_GT(redPixels(), 20) << "statement 2";
    EXPECT_EQ(contents(), before) << "the preference file was changed";
}

} // namespace

namespace {

// The screen-reader module is loaded into the program as shipped: the one
// built with it serves, and one built for another contract between them is
// refused before anything of it is called, the program working on without.
struct ModuleCase {
    const char* name;
    bool standIn; // the stand-in built for another contract, beside a copy of the program
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramWithScreenReaderModule : public Program,
                                      public ::testing::WithParamInterface<ModuleCase> {
  protected:
    void SetUp() override {
        if (!LORVENTA_SCREEN_READER_SUPPORT) {
            GTEST_SKIP() << "built without screen-reader support";
        }
        std::filesystem::create_directories(folder / "accessibility");
        errors.open(folder / "errors.txt");
        if (GetParam().standIn) {
            std::filesystem::copy_file(Program::program(), folder / "lorventa");
            std::filesystem::copy_file(LORVENTA_STAND_IN_MODULE,
                                       folder / "accessibility" / LORVENTA_MODULE_NAME);
        }
        Program::SetUp();
    }

    void TearDown() override {
        Program::TearDown();
        std::filesystem::remove_all(folder);
    }

    std::string program() const override {
        return GetParam().standIn ? (folder / "lorventa").string() : Program::program();
    }
    int errorOutput() const override { return errors.descriptor; }
    // A bus announced, so that the module is loaded at once; nobody listens there.
    std::vector<std::pair<std::string, std::string>> environment() const override {
        return {{"AT_SPI_BUS_ADDRESS", "unix:path=" + (folder / "no-bus").string()}};
    }

    bool moduleMapped() const {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.find(LORVENTA_MODULE_NAME) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string errorText() const {
        std::ifstream in(folder / "errors.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    struct ErrorFile {
        void open(const std::filesystem::path& path) {
            descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        }
        ~ErrorFile() {
            if (descriptor >= 0) {
                close(descriptor);
            }
        }
        int descriptor = -1;
    };

    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("lorventa-module-" + std::to_string(getpid()));
    ErrorFile errors;
};

TEST_P(ProgramWithScreenReaderModule, IsLoadedOnlyWhereItWasBuiltForTheProgram) {
    EXPECT_EQ(redPixels(), 0);
    clickClient(ButtonX, StartY);
    EXPECT_GT(redPixels(), 20) << "Старт: the first statement";
    EXPECT_TRUE(moduleMapped()) << "the module was loaded";
    clickClient(ButtonX, ExitY, true);
    EXPECT_EQ(waitForExit(), 0) << "the stand-in aborts the program if anything of it is called";
    const std::string refusal = "lorventa: warning: screen-reader support is not available: its "
                                "module was built for another version of the program\n";
    const std::string said = errorText();
    if (GetParam().standIn) {
        EXPECT_EQ(said, refusal);
    } else {
        EXPECT_EQ(said.find("screen-reader support"), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(, ProgramWithScreenReaderModule,
                         ::testing::Values(ModuleCase{"TheOneBuiltWithIt", false},
                                           ModuleCase{"OneBuiltForAnotherContract", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
