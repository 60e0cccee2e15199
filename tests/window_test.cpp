// The main window on a real X server, driven by real X input.
#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/error_report.h"
#include "app/form_button.h"
#include "app/picture_box.h"
#include "app/resources.h"
#include "quiz/texts.h"
#include "tests/support/form_fixture.h"
#include "tests/support/test_facts.h"

#include <FL/Fl.H>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using quiz::texts::Statements;

// Compared channel by channel with exact equality. Each channel also lies inside the band that
// isPale accepts, so tests that must recognise bare form compare with this value instead of
// calling isPale.
constexpr std::array<int, 3> FormColour{212, 208, 200};

// Gives the form in which a caption is compared: each '\r' of the quiz text becomes '\n', one for
// one, so the length stays the same. Comparing the raw text would fail wherever it has a line
// break.
std::string shown(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\r', '\n');
    return out;
}

// True when each of the three channels is within 196 to 238, both ends included. Black text and
// the red number fall outside, which is how offPicturePixels notices anything drawn over the
// picture.
bool isPale(const std::array<int, 3>& c) {
    return std::all_of(c.begin(), c.end(), [](int v) { return v >= 196 && v <= 238; });
}
// Cannot overlap with isDark: red needs a first channel above 150, dark needs it below 120. Pixels
// of the question number are therefore not counted as text.
bool isRed(const std::array<int, 3>& c) {
    return c[0] > 150 && c[1] < 90 && c[2] < 90;
}
bool isDark(const std::array<int, 3>& c) {
    return c[0] < 120 && c[1] < 120 && c[2] < 120;
}

// A rectangle in window pixels, half open: with x = 10 and w = 5 it holds columns 10 to 14 and not
// 15. Boxes that touch therefore share no pixel, and a box of zero width or height contains
// nothing.
struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
// FLTK keeps widget positions relative to the enclosing window, so the result can index a shot of
// that window directly. It is a copy: a later caption change or scroll does not alter it.
Box boxOf(const Fl_Widget* w) {
    return {w->x(), w->y(), w->w(), w->h()};
}

// Counts the pixels of b that pass the test. The box is clipped to the shot first, so a widget
// partly scrolled out is counted for its visible part, and a box wholly outside gives 0.
int countIn(const xscreen::Shot& s, Box b, bool (*test)(const std::array<int, 3>&)) {
    int n = 0;
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, s.height); ++y) {
        for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, s.width); ++x) {
            n += test(s.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Picture pixels outside the given boxes that leave the pale band.
int offPicturePixels(const xscreen::Shot& s, const std::vector<Box>& skip) {
    int n = 0;
    // Bounded by the designed client size as well as by the shot, so the form area that appears
    // around the picture in an enlarged window is not examined.
    for (int y = 0; y < std::min(s.height, facts::ClientHeight); ++y) {
        for (int x = 0; x < std::min(s.width, facts::ClientWidth); ++x) {
            // An empty skip list makes any_of false, and then each pixel is tested.
            const bool skipped = std::any_of(skip.begin(), skip.end(),
                                             [&](const Box& b) { return b.contains(x, y); });
            n += (!skipped && !isPale(s.at(x, y))) ? 1 : 0;
        }
    }
    return n;
}

class Form : public FormTest {
  protected:
    // Expects a screen where the main button leads to statement 1: the intro or the verdict. The
    // ASSERT leaves this helper alone, not the calling test, which carries on after a failure
    // here.
    void start() {
        click(form->mainButton);
        ASSERT_EQ(form->questionNumber->caption(), "Ворос №1");
    }
    // Items count from 0 and are worth 4 minus their index: item 0 gives 4 points, item 3 gives 1.
    void answer(int item) { click(form->answers->item(item)); }
    // Another window takes the focus, then the form's window gets it back,
    // as when the user switches to another program and returns.
    void leaveAndComeBack() {
        // The cover is a separate X window, so giving it the input focus takes the focus from the
        // form's window at the server, as a real program switch does.
        const auto other = xscreen::coverPart(display(), formWindow(), 0, 0, 40, 40);
        xscreen::moveFocus(display(), other);
        settle();
        EXPECT_EQ(Fl::focus(), nullptr) << "the form's window is not active";
        // The focus is handed back before the cover goes away. In the other order the focused
        // window would vanish and the server would decide where the focus lands.
        xscreen::moveFocus(display(), formWindow());
        xscreen::removeCover(display(), other);
        settle();
    }
    // Controls drawn over the picture: the buttons and, when shown, the group.
    std::vector<Box> windowControls() const {
        std::vector<Box> boxes{boxOf(form->mainButton), boxOf(form->exitButton)};
        // While the group is hidden its area must show plain picture, so it is left out of the
        // list and offPicturePixels checks it too.
        if (form->answers->visible()) {
            boxes.push_back(boxOf(form->answers));
        }
        return boxes;
    }
    // Checks the current screen: no scroll bars, the text ends within the client width, and it
    // stops above the answers. The last bound is used even where the group is hidden, because its
    // position still marks the space meant for text.
    void expectLabelsFit() {
        const Fl_Scroll* scroll = form->scroller();
        EXPECT_FALSE(scroll->scrollbar.visible());
        EXPECT_FALSE(scroll->hscrollbar.visible());
        EXPECT_LE(form->statement->x() + form->statement->w(), facts::ClientWidth)
            << form->statement->caption();
        EXPECT_LE(form->statement->y() + form->statement->h(), form->answers->y())
            << form->statement->caption();
    }
};

TEST_F(Form, IntroShowsTextPictureAndButtonsOnly) {
    EXPECT_EQ(form->statement->caption(), shown(quiz::texts::Intro));
    EXPECT_FALSE(form->questionNumber->visible());
    EXPECT_FALSE(form->answers->visible());
    EXPECT_STREQ(form->mainButton->label(), "Старт");
    EXPECT_STREQ(form->exitButton->label(), "Выход");
    EXPECT_TRUE(form->mainButton->active());
    EXPECT_EQ(Fl::focus(), form->mainButton);
    EXPECT_STREQ(form->label(), "Лорвента");
    EXPECT_EQ(form->w(), facts::ClientWidth);
    EXPECT_EQ(form->h(), facts::ClientHeight);

    const auto s = shot();
    keepShot(s, "intro");
    EXPECT_EQ(countIn(s, {0, 0, facts::ClientWidth, facts::ClientHeight}, isRed), 0)
        << "no question number on the intro";
    EXPECT_GT(countIn(s, boxOf(form->statement), isDark), 100) << "the intro text is drawn";
    // The text is dark and would count as off-picture, so its box joins the buttons in the skip
    // list. The question number is not skipped: if it were drawn here, this check would fail too.
    auto skip = windowControls();
    skip.push_back(boxOf(form->statement));
    EXPECT_EQ(offPicturePixels(s, skip), 0) << "the pale picture fills the rest";
    expectLabelsFit();
}

TEST_F(Form, WholeRunByClickingReachesTheVerdict) {
    start();
    for (int n = 1; n <= facts::StatementCount; ++n) {
        SCOPED_TRACE("statement " + std::to_string(n));
        // Fatal on purpose in effect: once the screen is out of step with n, the later clicks
        // would test nothing useful. n counts from 1 and Statements from 0, so n = 1 compares with
        // Statements[0].
        ASSERT_EQ(form->statement->caption(), shown(Statements[static_cast<std::size_t>(n - 1)]));
        ASSERT_EQ(form->questionNumber->caption(), "Ворос №" + std::to_string(n));
        // Each new statement starts with the button disabled, which shows that the previous choice
        // was cleared on the advance. It must be read before the answer below enables the button.
        EXPECT_FALSE(form->mainButton->active());
        EXPECT_STREQ(form->mainButton->label(), n == facts::StatementCount ? "Результат" : "Далее");
        expectLabelsFit();
        if (n == 2) {
            const auto s = shot();
            keepShot(s, "statement");
            EXPECT_GT(countIn(s, boxOf(form->questionNumber), isRed), 20) << "red question number";
        }
        // For n = 1, 2, 3, 4 this gives 7 % 4 = 3, 14 % 4 = 2, 21 % 4 = 1 and 28 % 4 = 0, and then
        // repeats, so the run uses each of the four items.
        const int item = (n * 7) % 4;
        answer(item);
        EXPECT_TRUE(form->mainButton->active());
        EXPECT_EQ(form->answers->selection(), item);
        if (n == facts::StatementCount) {
            keepShot(shot(), "answered"); // the last statement, answered, "Результат"
        }
        // On the last statement this same click presses "Результат" and brings up the verdict
        // checked after the loop.
        click(form->mainButton);
    }
    // Items 3, 2, 1, 0 in turn (1, 2, 3 and 4 points), and 3 last: 61
    // points, the mature verdict.
    EXPECT_EQ(form->statement->caption(), shown(quiz::texts::Verdicts[1]));
    EXPECT_FALSE(form->questionNumber->visible());
    EXPECT_FALSE(form->answers->visible());
    EXPECT_STREQ(form->mainButton->label(), "Сначала");
    EXPECT_TRUE(form->mainButton->active());
    expectLabelsFit();
    const auto s = shot();
    keepShot(s, "verdict");
    EXPECT_EQ(countIn(s, {0, 0, facts::ClientWidth, facts::ClientHeight}, isRed), 0)
        << "no question number on the verdict";
    // Taken anew for this screen: the answers are hidden by now, so windowControls returns the two
    // buttons alone and the group's former area must be clear picture again.
    auto skip = windowControls();
    skip.push_back(boxOf(form->statement));
    EXPECT_EQ(offPicturePixels(s, skip), 0);
}

TEST_F(Form, EveryTextFitsOnThePicture) {
    // The longest texts go through the label one after another.
    for (const auto text : Statements) {
        // Sets the label directly, without going through the quiz, so the form stays on the intro.
        // The size is read straight afterwards with no turn of the event loop, so it has to be up
        // to date when setCaption returns.
        form->statement->setCaption(text);
        EXPECT_LE(form->statement->x() + form->statement->w(), facts::ClientWidth) << text;
        EXPECT_LE(form->statement->y() + form->statement->h(), form->answers->y()) << text;
    }
    for (const auto text : quiz::texts::Verdicts) {
        form->statement->setCaption(text);
        EXPECT_LE(form->statement->x() + form->statement->w(), facts::ClientWidth) << text;
        // Verdicts appear with the answers hidden, yet they are held to the same lower bound as
        // the statements.
        EXPECT_LE(form->statement->y() + form->statement->h(), form->answers->y()) << text;
    }
}

TEST_F(Form, ReplacedAnswerCountsOnlyTheLastChoice) {
    start();
    answer(0);
    answer(3);
    EXPECT_EQ(form->answers->selection(), 3);
    click(form->mainButton);
    // Item 0 is worth 4 points and item 3 is worth 1. A total of 5 would mean both choices were
    // added, and 4 that the first one was kept.
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 1.0);
    // -1 stands for no choice; the advance to the next statement clears the selection.
    EXPECT_EQ(form->answers->selection(), -1);
}

TEST_F(Form, FrameClickSelectsNothing) {
    start();
    const Fl_Widget* group = form->answers;
    // Both points lie inside the group's rectangle but off its items, so the group receives the
    // clicks without an item being hit.
    clickAt(group->x() + 20, group->y() + 5);              // the caption
    clickAt(group->x() + group->w() - 3, group->y() + 60); // the right edge of the frame
    EXPECT_FALSE(form->mainButton->active());
    EXPECT_EQ(form->answers->selection(), -1);
    // The flow keeps its own record of the choice beside the widget's selection. Both must still
    // say -1, or the screen and the score could disagree.
    EXPECT_EQ(flow.controls().answers.chosen, -1);
}

TEST_F(Form, RestartBeginsAFreshRun) {
    start();
    // Item 0 adds 4 points each time, so the sum is well above zero before the restart and the
    // final check for 0.0 really shows a reset.
    for (int n = 1; n <= facts::StatementCount; ++n) {
        answer(0);
        click(form->mainButton);
    }
    ASSERT_STREQ(form->mainButton->label(), "Сначала");
    click(form->mainButton);
    EXPECT_EQ(form->statement->caption(), shown(Statements[0]));
    EXPECT_EQ(form->questionNumber->caption(), "Ворос №1");
    EXPECT_TRUE(form->questionNumber->visible());
    EXPECT_TRUE(form->answers->visible());
    EXPECT_STREQ(form->mainButton->label(), "Далее");
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 0.0);
}

TEST_F(Form, KeyboardDrivesTheQuiz) {
    key(XK_Escape);
    EXPECT_TRUE(form->shown()) << "Esc does nothing";
    // Works without a Tab first because the main button has the focus when the form opens.
    key(XK_Return);
    ASSERT_EQ(form->questionNumber->caption(), "Ворос №1") << "Enter presses Старт";
    // After the advance the main button is disabled and no longer has the focus, so a repeated
    // Enter must not skip a statement.
    key(XK_Return);
    EXPECT_EQ(form->questionNumber->caption(), "Ворос №1") << "the focus left the disabled button";
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->answers->item(0));
    // The main Enter key and the keypad one are different keysyms, so both are tried.
    for (unsigned long enter : {XK_Return, XK_KP_Enter}) {
        key(enter);
        EXPECT_EQ(Fl::focus(), form->answers->item(0)) << "Enter in the answers stays";
        EXPECT_EQ(form->answers->selection(), -1) << "and chooses nothing";
    }
    key(XK_space);
    EXPECT_EQ(form->answers->selection(), 0);
    // An arrow key inside the group moves the focus and chooses in one step, unlike Tab, which
    // entered the group without choosing.
    key(XK_Down);
    EXPECT_EQ(form->answers->selection(), 1);
    // Item 1 weighs 4 - 1 = 3. The weight is already held here, and the sum is checked after the
    // advance below.
    EXPECT_EQ(score.AnswerWeight, 3.0);
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->mainButton);
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->exitButton);
    // The second argument holds Shift, which reverses the direction of Tab.
    key(XK_Tab, true);
    EXPECT_EQ(Fl::focus(), form->mainButton);
    key(XK_space);
    EXPECT_EQ(form->questionNumber->caption(), "Ворос №2");
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 3.0);
}

TEST_F(Form, EnterOnResultShowsTheVerdictAndASecondEnterKeepsIt) {
    start();
    for (int n = 1; n <= facts::StatementCount; ++n) {
        answer(2);
        // The last statement is answered but not passed, so that "Результат" can be pressed from
        // the keyboard below.
        if (n < facts::StatementCount) {
            click(form->mainButton);
        }
    }
    key(XK_Tab);
    ASSERT_EQ(Fl::focus(), form->mainButton);
    ASSERT_STREQ(form->mainButton->label(), "Результат");
    key(XK_Return);
    ASSERT_STREQ(form->mainButton->label(), "Сначала");
    // If the focus stayed on the button, now labelled "Сначала", the second Enter would restart
    // the quiz before the verdict could be read.
    EXPECT_EQ(Fl::focus(), form.get()) << "the focus goes to the form after the advances";
    key(XK_Return);
    EXPECT_EQ(form->statement->caption(), shown(quiz::texts::Verdicts[1])) << "the verdict stays";
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->mainButton);
    key(XK_Return);
    EXPECT_EQ(form->questionNumber->caption(), "Ворос №1")
        << "Enter on the focused Сначала restarts";
}

// One way to reach a screen before the focus is taken away. The name becomes part of the test's
// name, so it may hold just letters, digits and underscores. Setting result needs answered equal
// to the statement count, since otherwise the button does not read "Результат".
struct FocusCase {
    const char* name;
    int answered;     // statements answered and passed with Далее
    bool result;      // then Результат pressed with Enter
    bool tabToAnswer; // then Tab onto the answers, the next one chosen
};

class FocusReturn : public Form, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusReturn, FocusComesBackWhereItWasWhenTheWindowIsActiveAgain) {
    const FocusCase& c = GetParam();
    start();
    for (int n = 1; n <= c.answered; ++n) {
        answer(1);
        // With all statements answered the last click is left out, so the form waits on
        // "Результат" for the Enter below.
        if (n < facts::StatementCount) {
            click(form->mainButton);
        }
    }
    if (c.result) {
        key(XK_Tab);
        ASSERT_STREQ(form->mainButton->label(), "Результат");
        key(XK_Return);
    }
    if (c.tabToAnswer) {
        // Tab puts the focus on item 0 and Down moves it to item 1, choosing that one. The focus
        // then rests on a particular item and not merely on the group.
        key(XK_Tab);
        key(XK_Down);
        ASSERT_EQ(Fl::focus(), form->answers->item(1));
    }
    // The state is recorded before the switch, so that both the focus and the effect of the later
    // Enter can be compared with it.
    Fl_Widget* const before = Fl::focus();
    const std::string statement = form->statement->caption();
    const std::string questionNumber = form->questionNumber->caption();
    const int selection = form->answers->selection();

    leaveAndComeBack();
    EXPECT_EQ(Fl::focus(), before) << "the focus is where it was";
    // Without a focused answer the form itself holds the focus. Had the focus come back on the
    // main button, Enter would press it, and at the verdict that would restart the quiz.
    if (!c.tabToAnswer) {
        EXPECT_EQ(Fl::focus(), form.get());
        key(XK_Return);
        EXPECT_EQ(form->statement->caption(), statement) << "Enter does nothing";
        EXPECT_EQ(form->questionNumber->caption(), questionNumber);
        EXPECT_EQ(form->answers->selection(), selection);
    }
}

INSTANTIATE_TEST_SUITE_P(Form, FocusReturn,
                         ::testing::Values(FocusCase{"AtTheVerdict", facts::StatementCount, true,
                                                     false},
                                           FocusCase{"OnAStatementAfterNext", 3, false, false},
                                           FocusCase{"OnAFocusedAnswer", 3, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form, TabCyclesThroughTheShownControls) {
    // In the intro only the two buttons take the focus.
    ASSERT_EQ(Fl::focus(), form->mainButton);
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->exitButton);
    key(XK_Tab);
    EXPECT_EQ(Fl::focus(), form->mainButton) << "from Выход back to Старт";
    key(XK_Tab, true);
    EXPECT_EQ(Fl::focus(), form->exitButton) << "Shift+Tab from Старт to Выход";

    start(); // the focus is now on the form; mainButton is disabled
    // One key press and the widget that must then have the focus. The steps depend on their order,
    // as each starts from where the one before left the focus.
    struct Step {
        bool shift;
        const Fl_Widget* expected;
        const char* what;
    };
    const Step steps[] = {
        {false, form->answers->item(0), "Tab from the form enters the answers"},
        {false, form->exitButton, "the disabled Далее is skipped"},
        {false, form->answers->item(0), "from Выход round to the answers"},
        {true, form->exitButton, "Shift+Tab from the answers round to Выход"},
        {true, form->answers->item(0), "Shift+Tab from Выход skips Далее"},
    };
    for (const auto& step : steps) {
        key(XK_Tab, step.shift);
        EXPECT_EQ(Fl::focus(), step.expected) << step.what;
    }
    // The steps above end on item 0, so Space chooses that item. This enables the main button and
    // turns the cycle of two stops into one of three.
    key(XK_space); // the first answer; Далее is enabled now
    const Step answered[] = {
        {false, form->mainButton, "Tab from the answers to Далее"},
        {false, form->exitButton, "then Выход"},
        {false, form->answers->item(0), "then round to the chosen answer"},
        {true, form->exitButton, "and back"},
        {true, form->mainButton, "and back again"},
    };
    for (const auto& step : answered) {
        key(XK_Tab, step.shift);
        EXPECT_EQ(Fl::focus(), step.expected) << step.what;
    }
}

TEST_F(Form, OneLineTextLeavesNoTraceOfTheTwoLineText) {
    start();
    answer(1);
    click(form->mainButton); // statement 2: two lines
    // Saved before the advance, because the label takes a new size with the next text and the old
    // one is needed to find the leftover area.
    const Box twoLines = boxOf(form->statement);
    // Dark pixels in the lower half prove that a second line was really drawn. Without this, the
    // later check for 0 could pass with nothing there to erase.
    ASSERT_GT(countIn(shot(), {twoLines.x, twoLines.y + twoLines.h / 2, twoLines.w, twoLines.h / 2},
                      isDark),
              50);
    answer(1);
    click(form->mainButton); // statement 3: one line
    const Box oneLine = boxOf(form->statement);
    ASSERT_LT(oneLine.h, twoLines.h);
    const auto s = shot();
    // The strip between the bottom of the new label and the bottom of the old one, over the full
    // width. With a label at y = 8 shrinking from a height of 40 to 20, say, it would start at 28
    // and be 20 high.
    const Box secondLine{0, oneLine.y + oneLine.h, facts::ClientWidth,
                         twoLines.y + twoLines.h - (oneLine.y + oneLine.h)};
    EXPECT_EQ(countIn(s, secondLine, isDark), 0);
    // The whole band down to the bottom of the one-line label is skipped, so this examines the
    // picture below it, apart from the answers and the buttons.
    EXPECT_EQ(offPicturePixels(s, {{0, 0, facts::ClientWidth, oneLine.y + oneLine.h},
                                   boxOf(form->answers),
                                   boxOf(form->mainButton),
                                   boxOf(form->exitButton)}),
              0);
}

TEST_F(Form, ShrinkingShowsScrollBarsThatMoveEverything) {
    const int buttonX = form->mainButton->x();
    const int labelX = form->statement->x();
    // Smaller than the content in both directions, so both bars are needed.
    resizeWindow(200, 150);
    Fl_Scroll* scroll = form->scroller();
    ASSERT_EQ(form->w(), 200);
    EXPECT_TRUE(scroll->scrollbar.visible());
    EXPECT_TRUE(scroll->hscrollbar.visible());
    scroll->scroll_to(60, 40);
    settle();
    // Scrolling moves the child widgets themselves, so their x drops by the 60 pixels scrolled.
    // The background, designed at 0, ends at -60.
    EXPECT_EQ(form->mainButton->x(), buttonX - 60);
    EXPECT_EQ(form->statement->x(), labelX - 60);
    EXPECT_EQ(form->background->x(), -60);
    EXPECT_EQ(form->background->w(), facts::ClientWidth) << "nothing stretches";
    keepShot(shot(), "scrolled");
}

TEST_F(Form, GrowingAfterScrollingBringsTheContentBack) {
    resizeWindow(200, 150);
    Fl_Scroll* scroll = form->scroller();
    // The furthest offset: the bars take part of the 200 by 150 window. With a 16-pixel bar, for
    // example, 184 columns stay visible, so the offset is the client width minus 184.
    scroll->scroll_to(facts::ClientWidth - 200 + Fl::scrollbar_size(),
                      facts::ClientHeight - 150 + Fl::scrollbar_size());
    settle();
    ASSERT_LT(form->background->x(), 0) << "scrolled to the far corner";

    struct Size {
        int w, h;
        bool bars;
    };
    // Applied in turn to the same window, so the first size is the one that starts from a scrolled
    // position. The third shows that the exact client size needs no bar, and the last that a
    // narrower window gets one again.
    const Size sizes[] = {{450, 320, false},
                          {600, 450, false},
                          {facts::ClientWidth, facts::ClientHeight, false},
                          {300, facts::ClientHeight, true}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        resizeWindow(size.w, size.h);
        const auto s = shot();
        EXPECT_EQ(scroll->scrollbar.visible() || scroll->hscrollbar.visible(), size.bars);
        if (!size.bars) {
            // With no bars left the user could not scroll back, so an offset kept from before
            // would leave part of the content out of reach.
            EXPECT_EQ(form->background->x(), 0);
            EXPECT_EQ(form->background->y(), 0);
            EXPECT_EQ(form->statement->x(), 8) << "the intro is where it was designed";
            EXPECT_GT(countIn(s, boxOf(form->statement), isDark), 100) << "and can be read";
        }
        if (size.w == 450) {
            keepShot(s, "regrown");
        }
    }
}

TEST_F(Form, EnlargingShowsFormColourAndMovesNothing) {
    resizeWindow(500, 400);
    ASSERT_EQ(form->w(), 500);
    EXPECT_FALSE(form->scroller()->scrollbar.visible());
    EXPECT_EQ(form->mainButton->x(), 240);
    EXPECT_EQ(form->background->w(), facts::ClientWidth);
    const auto s = shot();
    // Both points lie beyond the picture, one to its right and one below it; the exact colour
    // shows that the picture was not stretched over them.
    EXPECT_EQ(s.at(400, 100), FormColour);
    EXPECT_EQ(s.at(100, 300), FormColour);
    EXPECT_TRUE(isPale(s.at(330, 10)));
}

TEST_F(Form, DamagedPictureLeavesFormColourAndTheQuizWorks) {
    const auto good = window::backgroundJpeg();
    // Reopens the form with the first half of the JPEG. The header sits at the front and survives,
    // so the failure comes from the decoding.
    open(good.first(good.size() / 2));
    ASSERT_TRUE(form->background->header().has_value()) << "the header is intact";
    const auto s = shot();
    // The two checks belong together: a decode was attempted and it gave no picture. hasPicture
    // alone would also be false if nothing had been tried yet.
    EXPECT_TRUE(form->background->decodeTried());
    EXPECT_FALSE(form->background->hasPicture());
    EXPECT_EQ(s.at(200, 10), FormColour);
    EXPECT_EQ(s.at(150, 100), FormColour);
    start();
    EXPECT_EQ(form->statement->caption(), shown(Statements[0]));
}

// What the error box showed; the box is closed as soon as it is seen.
struct SeenBox {
    std::string title;
    std::string text;
    xscreen::Shot pixels;

    // Call this before the error is raised, since the box may run its own event loop and block the
    // caller. The timer fires once and holds a plain pointer to this object, so the object must
    // stay alive and in place until then. If no modal box is up at that moment, nothing is
    // recorded.
    void closeSoon() {
        Fl::add_timeout(
            0.2,
            [](void* data) {
                auto* seen = static_cast<SeenBox*>(data);
                if (Fl_Window* box = Fl::modal()) {
                    seen->title = box->label() ? box->label() : "";
                    // The pixels must be taken while the box is still on the screen, so this comes
                    // before hide().
                    seen->pixels = FormTest::shotOf(box);
                    for (int i = 0; i < box->children(); ++i) {
                        const char* label = box->child(i)->label();
                        // A widget may have no label, and a std::string must not be built from a
                        // null pointer, so that test comes first. If several labels qualify, the
                        // last one is kept.
                        if (label != nullptr && std::string(label) != "OK") {
                            seen->text = label;
                        }
                    }
                    // Hiding the box ends its modal state and lets the blocked caller go on.
                    box->hide();
                }
            },
            this);
    }
};

// Runs the event loop until the box has been seen, or for two seconds.
void waitForBox(const SeenBox& seen) {
    // A non-empty title is the sign that closeSoon's timer has found the box. That timer runs
    // inside Fl::wait, which is how seen changes during this loop.
    for (int i = 0; i < 200 && seen.title.empty(); ++i) {
        Fl::wait(0.01);
    }
}

TEST_F(Form, UncoveredPartsShowWhatWasThereBefore) {
    click(form->mainButton); // a statement, with its number and answers
    settle();
    const auto before = shot();
    const auto cover = xscreen::coverPart(display(), formWindow(), 20, 30, 250, 150);
    settle();
    // The cover spans x 20 to 269 and y 30 to 179, so (100, 100) is inside it. Black there proves
    // that the form was really hidden and had something to restore.
    EXPECT_EQ(shot().at(100, 100), (std::array<int, 3>{0, 0, 0})) << "the cover is shown";
    xscreen::removeCover(display(), cover);
    settle();
    const auto after = shot();
    keepShot(after, "uncovered");
    // Compares the entire image, so a single pixel left wrong after the redraw fails the test.
    EXPECT_EQ(after.rgb, before.rgb);
}

TEST_F(Form, ErrorsShowAMessageBoxAndTheProgramGoesOn) {
    SeenBox seen;
    seen.closeSoon();
    Fl::error("Сбой шрифта");
    // Must be checked before the event loop runs again, because the box opens during waitForBox.
    EXPECT_EQ(Fl::modal(), nullptr) << "shown from the event loop, not inside the caller";
    waitForBox(seen);
    EXPECT_EQ(seen.title, "Лорвента");
    EXPECT_EQ(seen.text, "Сбой шрифта.");
    keepShot(seen.pixels, "error-box");
    // These boxes are in the error window's own coordinates: the sign in columns 12 to 43, the
    // message from column 56 on.
    EXPECT_GT(countIn(seen.pixels, {56, 12, 120, 32}, isDark), 30) << "the message is drawn";
    EXPECT_GT(countIn(seen.pixels, {12, 12, 32, 32}, isRed), 200) << "the error sign";

    // A fresh object is needed, because the first one already has its title and text filled in.
    SeenBox thrown;
    thrown.closeSoon();
    // No waitForBox follows: the box is opened and closed before this call returns, so the results
    // can be read at once.
    window::runReportingErrors([] { throw std::runtime_error("Out of memory"); });
    EXPECT_EQ(thrown.title, "Лорвента");
    EXPECT_EQ(thrown.text, "Out of memory.");

    EXPECT_TRUE(form->shown());
    start();
}

TEST_F(Form, AnErrorWhileTheBoxIsUpGoesToStandardError) {
    SeenBox seen;
    seen.closeSoon();
    // Fires at 0.05 s, while the first box is still up, as closeSoon hides it at 0.2 s. The second
    // error is thus raised from inside the first box's event loop.
    Fl::add_timeout(0.05, [](void*) {
        if (Fl::modal() != nullptr) {
            Fl::error("second failure");
        }
    });
    ::testing::internal::CaptureStderr();
    window::showErrorMessage("first failure");
    // One more turn of the event loop gives a postponed second box the chance to open before the
    // check that there is none.
    Fl::wait(0.05);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen.text, "first failure.");
    EXPECT_NE(errors.find("lorventa: error: second failure"), std::string::npos) << errors;
    EXPECT_EQ(Fl::modal(), nullptr) << "no second box";
}

TEST_F(Form, XProtocolErrorsGoToStandardErrorAndTheProgramGoesOn) {
    // A request on a window that no longer exists, as when the window
    // manager or another client has destroyed it.
    ::testing::internal::CaptureStderr();
    xscreen::mapDestroyedWindow(display());
    // X errors arrive asynchronously, some time after the request, so the events must be worked
    // through before the capture ends.
    settle();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("lorventa: warning: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("BadWindow"), std::string::npos) << errors;
    EXPECT_EQ(Fl::modal(), nullptr) << "a warning is no reason for a box";
    // Xlib's default error handler ends the process, so being able to start the quiz here shows
    // that the error was handled differently.
    start();
}

TEST(ErrorText, FullStopRule) {
    // A full stop is added after a letter or a digit, and text ending in one of the punctuation
    // marks shown stays as it is. The Cyrillic case ends in a multi-byte UTF-8 character, which
    // must count as a letter, and empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Out of memory", "Out of memory."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"a, b,", "a, b,"},
        {"(x)", "(x)"},
        {"Сбой", "Сбой."},
        {"", ""},
        {"ends in 9", "ends in 9."},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(window::errorMessageText(in), out) << in;
    }
}

} // namespace
