/*
 * Drives a quiz flow through simulated user events and compares the controls, and the score behind
 * them, with what should follow each one. A fixture test begins at the intro, one press of the
 * main button leads to the first statement, and from there a selection and a press make one step.
 * Selections, presses and closings return whether the event got through, so refusals are tested as
 * well as effects. The flow writes into a score keeper the test owns, which lets a test read the
 * weight and the total directly.
 */
#include "quiz/delivery.h"
#include "quiz/quiz_flow.h"
#include "quiz/texts.h"
#include "tests/support/test_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quiz::texts::Statements;
using quiz::texts::Verdicts;
namespace deliver = quiz::deliver;

// A created window, driven only through what the user can do.
class Run : public ::testing::Test {
  protected:
    void SetUp() override { flow.showIntro(); }

    // Gives the live controls, so a test that needs an earlier state has to copy it before the
    // next event.
    const quiz::Controls& c() const { return flow.controls(); }
    double total() const { return quiz::totalAsDouble(score.ScoreSum); }

    // Must return void, as ASSERT_TRUE needs. A failure ends only this helper: the calling test
    // records it and runs on.
    void answerAndPress(int item) {
        ASSERT_TRUE(deliver::selectItem(flow, item));
        ASSERT_TRUE(deliver::clickMainButton(flow));
    }
    // From the intro (or a verdict) to the verdict, one answer per statement.
    template <typename Items> void completeRun(const Items& items) {
        ASSERT_TRUE(deliver::clickMainButton(flow));
        for (const int item : items) {
            answerAndPress(item);
        }
    }

    // Declared before the flow, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the keeper outlives the flow.
    quiz::ScoreKeeper score;
    quiz::QuizFlow flow{score};
};

TEST_F(Run, IntroShowsOnlyTheTextAndTheButtons) {
    // Starting from the design state and changing only what the intro changes makes the comparison
    // cover the controls not named here too.
    quiz::Controls expected = quiz::designControls();
    expected.statement.caption = quiz::texts::Intro;
    expected.questionNumber.visible = false;
    expected.answers.visible = false;
    EXPECT_EQ(c(), expected);
    EXPECT_FALSE(deliver::selectItem(flow, 0)) << "the hidden group takes no selection";
    EXPECT_EQ(c(), expected);
}

TEST_F(Run, StartShowsStatementOneWaitingForAnAnswer) {
    ASSERT_TRUE(deliver::clickMainButton(flow));
    EXPECT_EQ(c().statement.caption, Statements[0]);
    EXPECT_EQ(c().questionNumber.caption, "Ворос №1");
    EXPECT_TRUE(c().questionNumber.visible);
    EXPECT_TRUE(c().answers.visible);
    EXPECT_TRUE(c().answers.enabled);
    EXPECT_EQ(c().answers.chosen, -1);
    EXPECT_EQ(c().mainButton.caption, "Далее");
    EXPECT_FALSE(c().mainButton.enabled);
    EXPECT_EQ(c().form.step, 1);
    EXPECT_EQ(c().mainButton.step, 1);
    // Asked before the value, because totalAsDouble takes the whole variant and 0.0 alone would
    // not tell which alternative it holds.
    ASSERT_TRUE(std::holds_alternative<double>(score.ScoreSum));
    EXPECT_EQ(total(), 0.0);
    EXPECT_FALSE(deliver::clickMainButton(flow)) << "no moving on without an answer";
}

TEST_F(Run, SelectionEnablesTheButtonAndOnlyTheLastOneCounts) {
    ASSERT_TRUE(deliver::clickMainButton(flow));
    ASSERT_TRUE(deliver::selectItem(flow, 3));
    EXPECT_TRUE(c().mainButton.enabled);
    EXPECT_EQ(c().answers.chosen, 3);
    EXPECT_EQ(score.AnswerWeight, 1.0);
    EXPECT_FALSE(deliver::selectItem(flow, 3)) << "the selected item raises nothing";
    ASSERT_TRUE(deliver::selectItem(flow, 0));
    EXPECT_EQ(score.AnswerWeight, 4.0);
    ASSERT_TRUE(deliver::clickMainButton(flow));
    // 4.0 and not 5.0: the second selection replaced the weight of 1.0, and only the press adds a
    // weight to the total.
    EXPECT_EQ(total(), 4.0);
    EXPECT_EQ(c().statement.caption, Statements[1]);
    EXPECT_EQ(c().questionNumber.caption, "Ворос №2");
    // The choice must be cleared with each new statement. A selected item raises nothing, so
    // otherwise the same answer could not be given twice running.
    EXPECT_EQ(c().answers.chosen, -1);
}

TEST_F(Run, FrameClickChangesNothing) {
    ASSERT_TRUE(deliver::clickMainButton(flow));
    const quiz::Controls waiting = c();
    deliver::clickFrame(flow);
    EXPECT_EQ(c(), waiting);
    ASSERT_TRUE(deliver::selectItem(flow, 2));
    const quiz::Controls answered = c();
    deliver::clickFrame(flow);
    EXPECT_EQ(c(), answered);
    // The weight is not part of the controls, so comparing those would miss a frame click that
    // overwrote it.
    EXPECT_EQ(score.AnswerWeight, 2.0);
}

TEST_F(Run, LastStatementThenVerdictThenRestart) {
    ASSERT_TRUE(deliver::clickMainButton(flow));
    // One answer fewer than there are statements, which stops with the last one shown and
    // unanswered.
    for (int n = 1; n < facts::StatementCount; ++n) {
        answerAndPress(1);
    }
    EXPECT_EQ(c().statement.caption, Statements[facts::StatementCount - 1]);
    EXPECT_EQ(c().questionNumber.caption, facts::numberOf(facts::StatementCount));
    EXPECT_EQ(c().mainButton.caption, "Результат");
    EXPECT_FALSE(c().mainButton.enabled);

    ASSERT_TRUE(deliver::selectItem(flow, 1));
    // Read between the selection and the press, so that the difference counts the press alone.
    const int disablings = c().mainButton.disablings;
    ASSERT_TRUE(deliver::clickMainButton(flow));
    EXPECT_EQ(c().mainButton.disablings, disablings + 2)
        << "both advances of the verdict press disable the main button, though it ends enabled";
    EXPECT_EQ(c().statement.caption,
              Verdicts[facts::verdictFor(facts::StatementCount * facts::AnswerPoints[1])])
        << "every answer item 1";
    EXPECT_FALSE(c().questionNumber.visible);
    EXPECT_FALSE(c().answers.visible);
    EXPECT_EQ(c().mainButton.caption, "Сначала");
    EXPECT_TRUE(c().mainButton.enabled);
    // One press takes the step straight from StatementCount to this value.
    EXPECT_EQ(c().form.step, facts::StepPastTheVerdict);
    EXPECT_EQ(c().mainButton.step, facts::StepPastTheVerdict);

    ASSERT_TRUE(deliver::clickMainButton(flow));
    EXPECT_EQ(c().statement.caption, Statements[0]);
    EXPECT_EQ(c().questionNumber.caption, "Ворос №1");
    EXPECT_TRUE(c().questionNumber.visible);
    EXPECT_TRUE(c().answers.visible);
    EXPECT_EQ(c().mainButton.caption, "Далее");
    EXPECT_FALSE(c().mainButton.enabled);
    // A restart goes to statement one and not back to the intro, which is step 0.
    EXPECT_EQ(c().form.step, 1);
    EXPECT_EQ(total(), 0.0);

    // Runs to StatementCount inclusive, unlike the loop above, so the last answer is given too and
    // the verdict appears.
    for (int n = 1; n <= facts::StatementCount; ++n) {
        answerAndPress(0);
    }
    EXPECT_EQ(c().statement.caption, Verdicts[facts::verdictFor(facts::HighestTotal)])
        << "the new run counts only its own answers";
}

TEST_F(Run, WholeRunsLandInTheirBands) {
    for (const int target : facts::TotalsToCheck) {
        SCOPED_TRACE("total " + std::to_string(target));
        // Step 0 is the intro, seen only before the first total. Later runs restart from the
        // previous verdict, and this also stops the test if completeRun failed halfway.
        if (c().form.step != 0) {
            ASSERT_EQ(c().form.step, facts::StepPastTheVerdict);
        }
        completeRun(facts::answersTo(target));
        EXPECT_EQ(c().statement.caption,
                  Verdicts[static_cast<std::size_t>(facts::verdictFor(target))]);
    }
}

TEST_F(Run, NoDesignCaptionOrCounterPastTheLastIsEverVisible) {
    auto check = [this](const char* event) {
        SCOPED_TRACE(event);
        EXPECT_NE(c().statement.caption, "Label1");
        // A hidden number is not judged: at the intro it still holds its design caption.
        if (c().questionNumber.visible) {
            EXPECT_NE(c().questionNumber.caption, "Label2");
            EXPECT_NE(c().questionNumber.caption, facts::numberOf(facts::StatementCount + 1));
            EXPECT_NE(c().questionNumber.caption, facts::numberOf(facts::StatementCount + 2));
        }
        EXPECT_EQ(c().form.step, c().mainButton.step);
    };
    check("create");
    // The second round starts from the verdict, so the restart is covered as well.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(deliver::clickMainButton(flow));
        check("start");
        for (int n = 1; n <= facts::StatementCount; ++n) {
            // Gives items 1, 2, 3, 0, 1 and so on.
            ASSERT_TRUE(deliver::selectItem(flow, n % 4));
            check("select");
            ASSERT_TRUE(deliver::clickMainButton(flow));
            check("press");
        }
    }
}

TEST_F(Run, ExitClosesFromAnyStateAndNothingFollows) {
    ASSERT_TRUE(deliver::clickMainButton(flow));
    ASSERT_TRUE(deliver::selectItem(flow, 1));
    ASSERT_TRUE(deliver::clickExitButton(flow));
    EXPECT_TRUE(c().form.closed);
    // Copied after closing, so the comparison below shows that the refused events left no trace.
    const quiz::Controls closed = c();
    EXPECT_FALSE(deliver::clickMainButton(flow));
    EXPECT_FALSE(deliver::selectItem(flow, 2));
    EXPECT_FALSE(deliver::closeWindow(flow));
    EXPECT_EQ(c(), closed);
}

// Uses the close box instead of the exit button, and shows the intro itself because it has no
// fixture.
TEST(RunCloseBox, ClosesTheIntro) {
    quiz::ScoreKeeper score;
    quiz::QuizFlow flow{score};
    flow.showIntro();
    EXPECT_TRUE(deliver::closeWindow(flow));
    EXPECT_TRUE(flow.controls().form.closed);
}

} // namespace
