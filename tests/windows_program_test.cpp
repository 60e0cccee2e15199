// The Windows program under Wine, on a private X server, driven as a user
// drives it (the fixture is in tests/support/wine_program.h).
#include "quiz/quiz_flow.h"
#include "quiz/score_keeper.h"
#include "quiz/texts.h"
#include "tests/support/test_facts.h"
#include "tests/support/wine_program.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace winetest;
TEST_F(WindowsProgram, OpensAtItsPlaceWithTitleIconAndNoMaximise) {
    start(96);
    saveScreenshot("windows-96dpi");
    EXPECT_EQ(window("outer", 0), facts::PlaceLeft) << "the outer frame's left edge";
    EXPECT_EQ(window("outer", 1), facts::PlaceTop) << "the outer frame's top edge";
    EXPECT_EQ(window("client", 2), facts::ClientWidth);
    EXPECT_EQ(window("client", 3), facts::ClientHeight);
    EXPECT_EQ(window.title, quiz::texts::WindowTitle);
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
    const Probe after = Probe::ask(prefix, server.display());
    EXPECT_EQ(after("zoomed"), 0);
    EXPECT_EQ(after("outer", 2), window("outer", 2));
}

TEST_F(WindowsProgram, WholeRunByClicksEndsInAVerdictAndExitsWithZero) {
    start(96);
    EXPECT_EQ(redPixels(), 0) << "no question number on the intro";
    expectTextsInside("intro");
    clickClient(ButtonX, StartY); // Старт
    for (int n = 1; n <= facts::StatementCount; ++n) {
        ASSERT_GT(redPixels(), 20) << "the question number shows, statement " << n;
        expectTextsInside("statement " + std::to_string(n));
        clickClient(36, answerY(n % 4));
        clickClient(ButtonX, StartY); // Далее, then Результат
    }
    EXPECT_EQ(redPixels(), 0) << "the verdict hides the question number";
    expectTextsInside("verdict");
    saveScreenshot("windows-verdict");
    // Items 1, 2, 3, 0 in turn and item 1 last make 63 points: the verdict
    // for 50 to 75, line by line as its reference drawing under Wine has it.
    const auto shown = client();
    std::filesystem::create_directories(SCREENSHOT_DIR);
    shown.writePng(std::string(SCREENSHOT_DIR) + "/windows-verdict-1.png");
    const auto mature =
        xscreen::Shot::readPng(std::string(REFERENCE_DIR) + "/windows-verdict-1.png");
    EXPECT_GT(mature.width, 0) << "no reference " << REFERENCE_DIR << "/windows-verdict-1.png";
    const auto differences = xscreen::linesDiffer(shown, mature, TextX, TextY, TextWidth,
                                                  TextLines * LineHeight, LineHeight);
    EXPECT_TRUE(mature.width > 0 && differences.empty())
        << "63 points: not the mature verdict's text: " << ::testing::PrintToString(differences);
    // The pointer has come and gone over the controls all along: its
    // leaving is heard without Common Controls, and the Shell, which only a
    // drop would need, is not loaded either.
    const Probe afterRun = Probe::ask(prefix, server.display());
    EXPECT_EQ(afterRun("comctl32"), 0);
    EXPECT_EQ(afterRun("shell32"), 0);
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
    // The frame follows the pointer: each step goes once the screen around
    // the corner shows the one before.
    auto corner = [&] {
        return xscreen::capture(display, DefaultRootWindow(display), x - 100, y - 80, 110, 90).rgb;
    };
    for (int step = 1; step <= 10; ++step) {
        const auto before = corner();
        XTestFakeMotionEvent(display, DefaultScreen(display), x - 8 * step, y - 6 * step,
                             CurrentTime);
        XSync(display, False);
        for (int i = 0; i < 250 && corner() == before; ++i) {
            std::this_thread::sleep_for(20ms);
        }
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    waitForPaint();
    window = Probe::ask(prefix, server.display());
    EXPECT_EQ(window("client", 2), facts::ClientWidth - 80);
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
    while (window("client", 2) <= facts::ClientWidth && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(200ms);
        window = Probe::ask(prefix, server.display());
    }
    EXPECT_EQ(window("zoomed"), 1);
    EXPECT_GT(window("client", 2), facts::ClientWidth);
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
    EXPECT_EQ(window("client", 2), facts::ClientWidth);
    EXPECT_EQ(window("client", 3), 233);
    EXPECT_TRUE(scrollBarsShown());
    EXPECT_GE(textSpan() * 100, span96 * 115) << span96;
}

// A name as the client prints it, in quotes.
std::string q(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// The client area's size as the client prints it.
std::string clientSize() {
    return std::to_string(facts::ClientWidth) + "x" + std::to_string(facts::ClientHeight);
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

// The "heard" lines the client printed for one step, joined.
std::string heardIn(const std::string& print, const std::string& step) {
    std::istringstream lines(
        print.substr(std::min(print.find("step " + step + "\n"), print.size())));
    std::string line;
    std::getline(lines, line); // the step's own line
    std::string heard;
    while (std::getline(lines, line) &&
           (line.starts_with("event ") || line.starts_with("heard "))) {
        if (line.starts_with("heard ")) {
            heard += line.substr(6) + "\n";
        }
    }
    return heard;
}

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A screen reader in another process (Active Accessibility, as NVDA and
// JAWS read it) takes the whole quiz by default actions alone, choosing
// item (n - 1) mod 4 for statement n, and hears each change as a WinEvent.
TEST_F(WindowsProgram, ScreenReaderClientTakesTheWholeQuiz) {
    start(96);
    const Probe before = Probe::ask(prefix, server.display());
    EXPECT_EQ(before("oleacc"), 0) << "nothing of screen-reader support loaded without a client";

    // Lines end as Windows ends them; texts show their own breaks escaped.
    std::string print = wine({"wine", LORVENTA_MSAA_CLIENT}, server.display());
    std::erase(print, '\r');
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(print.find("failed:"), std::string::npos) << print;
    EXPECT_NE(print.find("done 0"), std::string::npos) << print;
    auto shows = [&print](const std::string& line) {
        EXPECT_NE(print.find(line), std::string::npos) << "missing: " << line;
    };

    // Each arrival's text, as the client prints it.
    quiz::ScoreKeeper score;
    quiz::QuizFlow flow(score);
    auto arrival = [&flow] {
        const auto& controls = flow.controls();
        const std::string text = printed(controls.statement.caption);
        return controls.questionNumber.visible
                   ? facts::arrival(controls.questionNumber.caption, text)
                   : text;
    };
    flow.showIntro();
    const std::string intro = arrival();
    ASSERT_FALSE(intro.empty());
    flow.pressMainButton();
    const std::string first = arrival();
    std::string second;
    for (int n = 1; n < facts::StatementCount; ++n) {
        flow.selectAnswer((n - 1) % 4);
        flow.answerChosen();
        flow.pressMainButton();
        second = n == 1 ? arrival() : second;
    }
    // The client's answers, items 0, 1, 2, 3 in turn (4, 3, 2 and 1
    // points) and item 0 last, make 64 points: the mature verdict, as the
    // user reads it.
    const std::string verdict = printed(std::string(quiz::texts::Verdicts[1]));
    ASSERT_TRUE(verdict.starts_with("Вы «средний» взрослый человек."));

    // What a screen reader heard at each step: each arrival's text once,
    // and a button's focus without it.
    const struct {
        const char* step;
        const std::string& text;
        int times;
    } heard[] = {
        {"arrival", intro, 1},          {"Старт", first, 1},       {"arrow", first, 0},
        {"Далее", second, 1},           {"Результат", verdict, 1}, {"focus to Сначала", verdict, 0},
        {"focus to Выход", verdict, 0}, {"Сначала", first, 1},
    };
    for (const auto& h : heard) {
        const std::string said = heardIn(print, h.step);
        std::cout << "heard at " << h.step << ":\n" << said;
        EXPECT_EQ(occurrences(said, h.text), h.times)
            << "at " << h.step << " a screen reader heard: " << said;
    }
    EXPECT_NE(heardIn(print, "focus to Сначала").find("Сначала"), std::string::npos);
    EXPECT_NE(heardIn(print, "focus to Выход").find("Выход"), std::string::npos);
    // An arrow reads the answer it comes to, and nothing of the statement.
    EXPECT_NE(heardIn(print, "arrow").find("частично согласен (на)"), std::string::npos)
        << heardIn(print, "arrow");

    // The intro: the tree, in the client area's own coordinates.
    shows("tree intro\nclient " + q(quiz::texts::WindowTitle) + " focusable at 0,0 " +
          clientSize() + " action \"\" description \"" + intro + "\"\n  text \"");
    shows("  text \"Label2\" invisible,readonly");
    shows("  grouping " + q(facts::GroupName) + " invisible at ");
    shows("    radiobutton " + q(facts::AnswerNames[0]) + " invisible at ");
    shows("  pushbutton " + q(quiz::texts::CaptionStart) + " focusable,focused at 240,152 ");
    shows("  pushbutton " + q(quiz::texts::CaptionExit) + " focusable at 240,184 ");
    shows("hit pushbutton " + q(quiz::texts::CaptionStart));
    shows("next after label1 text");
    shows("focus pushbutton " + q(quiz::texts::CaptionStart));
    shows("child 6 invalid");

    // The first statement, and what was heard on the way there.
    shows("client " + q(quiz::texts::WindowTitle) + " focusable,focused at 0,0 " + clientSize() +
          " action \"\" description \"Ворос "
          "№1. У меня хорошее чувство юмора.\"");
    shows("    radiobutton " + q(facts::AnswerNames[0]) + " focusable at ");
    shows(" action \"Check\" description \"\"");
    shows("  pushbutton " + q(quiz::texts::CaptionNext) + " unavailable at 240,152 ");
    shows("event show grouping " + q(facts::GroupName));
    shows("event name text \"Ворос №1\"");
    shows("event name pushbutton " + q(quiz::texts::CaptionNext));
    shows("event description client " + q(quiz::texts::WindowTitle));
    shows("event focus client " + q(quiz::texts::WindowTitle));
    // Choosing the first answer, then Далее.
    shows("step answer\nevent state radiobutton " + q(facts::AnswerNames[0]));
    shows("event name text \"Ворос №2\"");

    // The verdict, the way back to the intro, and the objects after the end.
    shows("tree verdict\nclient " + q(quiz::texts::WindowTitle) + " focusable,focused at 0,0 " +
          clientSize() +
          " action \"\" "
          "description \"" +
          verdict + "\"");
    shows("  pushbutton " + q(quiz::texts::CaptionRestart) + " focusable");
    shows("event hide grouping " + q(facts::GroupName));
    shows("after restart " + q(first) + " " + q(quiz::texts::CaptionNext));
    // Then runs by actions to the totals either side of the verdicts'
    // edges: each ends in the verdict its total calls for.
    for (const facts::Run& run : facts::edgeRuns()) {
        shows("verdict at " + std::to_string(run.total) + " points \"" +
              printed(std::string(quiz::texts::Verdicts[static_cast<std::size_t>(run.verdict)])) +
              "\"");
    }
    shows("after exit refused");
}

// Libraries of system names dropped beside the program, as a web page can
// drop them into a Downloads folder, with Wine told to prefer such files as
// Windows does for a library that is not one of its "known" ones: the
// program never loads them, neither at start nor drawing nor when a screen
// reader's client asks for its accessible objects and takes the quiz.
// Any process on the desktop may call the window's objects: every method of
// every object with the extremes of its arguments, wrong types and child ids
// that name nothing, each answered at once; then a whole run by default
// actions still works and Выход ends the program with 0.
TEST_F(WindowsProgram, HostileScreenReaderClientThenAWholeRun) {
    start(96);
    std::string print = wine({"wine", LORVENTA_MSAA_CLIENT, "--hostile"}, server.display());
    std::erase(print, '\r');
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_EQ(print.find("failed:"), std::string::npos) << print.substr(0, 4000);
    EXPECT_NE(print.find("done 0"), std::string::npos) << print.substr(0, 4000);
    const auto hostile = print.find("hostile ");
    ASSERT_NE(hostile, std::string::npos) << print.substr(0, 4000);
    std::cout << print.substr(hostile, print.find('\n', hostile) - hostile) << '\n';
}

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
    programEnvironment = {
        {"WINEDLLOVERRIDES", "oleacc,msimg32,dwmapi=n,b;mscoree,mshtml=;winemenubuilder.exe=d"},
        {"WINEDEBUG", "+loaddll"}};
    programErrors = (folder / "loader.log").string();
    start(96);

    std::string print = wine({"wine", LORVENTA_MSAA_CLIENT}, server.display());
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
    wine({"wine", "rundll32", (folder / "control.dll").string() + ",Nothing"});
    EXPECT_TRUE(std::filesystem::exists(folder / "control.dll.loaded"))
        << "a stand-in loaded on purpose left no mark";
    std::filesystem::remove_all(folder);
}

// The toolkit's preference files, which FLTK would create in the user's
// profile and in ProgramData the first time an option is asked for: the
// program keeps no settings, and after a run neither folder holds any.
TEST_F(WindowsProgram, KeepsNoToolkitPreferences) {
    const auto drive = std::filesystem::path(prefix) / "drive_c";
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
