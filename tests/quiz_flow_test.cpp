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
    void SetUp() override { flow.FormActivate(); }

    const quiz::Controls& c() const { return flow.controls(); }
    double total() const { return quiz::totalAsDouble(score.ScoreSum); }

    void answerAndPress(int item) {
        ASSERT_TRUE(deliver::selectItem(flow, item));
        ASSERT_TRUE(deliver::clickButton1(flow));
    }
    // From the intro (or a verdict) to the verdict, one answer per statement.
    template <typename Items> void completeRun(const Items& items) {
        ASSERT_TRUE(deliver::clickButton1(flow));
        for (const int item : items) {
            answerAndPress(item);
        }
    }

    quiz::ScoreKeeper score;
    quiz::QuizFlow flow{score};
};

TEST_F(Run, IntroShowsOnlyTheTextAndTheButtons) {
    quiz::Controls expected = quiz::designControls();
    expected.Label1.Caption = quiz::texts::Intro;
    expected.Label2.Visible = false;
    expected.RadioGroup1.Visible = false;
    EXPECT_EQ(c(), expected);
    EXPECT_FALSE(deliver::selectItem(flow, 0)) << "the hidden group takes no selection";
    EXPECT_EQ(c(), expected);
}

TEST_F(Run, StartShowsStatementOneWaitingForAnAnswer) {
    ASSERT_TRUE(deliver::clickButton1(flow));
    EXPECT_EQ(c().Label1.Caption, Statements[0]);
    EXPECT_EQ(c().Label2.Caption, "Ворос №1");
    EXPECT_TRUE(c().Label2.Visible);
    EXPECT_TRUE(c().RadioGroup1.Visible);
    EXPECT_TRUE(c().RadioGroup1.Enabled);
    EXPECT_EQ(c().RadioGroup1.ItemIndex, -1);
    EXPECT_EQ(c().Button1.Caption, "Далее");
    EXPECT_FALSE(c().Button1.Enabled);
    EXPECT_EQ(c().Form1.Tag, 1);
    EXPECT_EQ(c().Button1.Tag, 1);
    ASSERT_TRUE(std::holds_alternative<double>(score.ScoreSum));
    EXPECT_EQ(total(), 0.0);
    EXPECT_FALSE(deliver::clickButton1(flow)) << "no moving on without an answer";
}

TEST_F(Run, SelectionEnablesTheButtonAndOnlyTheLastOneCounts) {
    ASSERT_TRUE(deliver::clickButton1(flow));
    ASSERT_TRUE(deliver::selectItem(flow, 3));
    EXPECT_TRUE(c().Button1.Enabled);
    EXPECT_EQ(c().RadioGroup1.ItemIndex, 3);
    EXPECT_EQ(score.AnswerWeight, 1.0);
    EXPECT_FALSE(deliver::selectItem(flow, 3)) << "the selected item raises nothing";
    ASSERT_TRUE(deliver::selectItem(flow, 0));
    EXPECT_EQ(score.AnswerWeight, 4.0);
    ASSERT_TRUE(deliver::clickButton1(flow));
    EXPECT_EQ(total(), 4.0);
    EXPECT_EQ(c().Label1.Caption, Statements[1]);
    EXPECT_EQ(c().Label2.Caption, "Ворос №2");
    EXPECT_EQ(c().RadioGroup1.ItemIndex, -1);
}

TEST_F(Run, FrameClickChangesNothing) {
    ASSERT_TRUE(deliver::clickButton1(flow));
    const quiz::Controls waiting = c();
    deliver::clickFrame(flow);
    EXPECT_EQ(c(), waiting);
    ASSERT_TRUE(deliver::selectItem(flow, 2));
    const quiz::Controls answered = c();
    deliver::clickFrame(flow);
    EXPECT_EQ(c(), answered);
    EXPECT_EQ(score.AnswerWeight, 2.0);
}

TEST_F(Run, LastStatementThenVerdictThenRestart) {
    ASSERT_TRUE(deliver::clickButton1(flow));
    for (int n = 1; n <= 24; ++n) {
        answerAndPress(1);
    }
    EXPECT_EQ(c().Label1.Caption, Statements[24]);
    EXPECT_EQ(c().Label2.Caption, "Ворос №25");
    EXPECT_EQ(c().Button1.Caption, "Результат");
    EXPECT_FALSE(c().Button1.Enabled);

    ASSERT_TRUE(deliver::selectItem(flow, 1));
    const int disablings = c().Button1.Disablings;
    ASSERT_TRUE(deliver::clickButton1(flow));
    EXPECT_EQ(c().Button1.Disablings, disablings + 2)
        << "both advances of the verdict press disable Button1, though it ends enabled";
    EXPECT_EQ(c().Label1.Caption, Verdicts[facts::verdictFor(25 * facts::AnswerPoints[1])])
        << "25 answers of item 1";
    EXPECT_FALSE(c().Label2.Visible);
    EXPECT_FALSE(c().RadioGroup1.Visible);
    EXPECT_EQ(c().Button1.Caption, "Сначала");
    EXPECT_TRUE(c().Button1.Enabled);
    EXPECT_EQ(c().Form1.Tag, 27);
    EXPECT_EQ(c().Button1.Tag, 27);

    ASSERT_TRUE(deliver::clickButton1(flow));
    EXPECT_EQ(c().Label1.Caption, Statements[0]);
    EXPECT_EQ(c().Label2.Caption, "Ворос №1");
    EXPECT_TRUE(c().Label2.Visible);
    EXPECT_TRUE(c().RadioGroup1.Visible);
    EXPECT_EQ(c().Button1.Caption, "Далее");
    EXPECT_FALSE(c().Button1.Enabled);
    EXPECT_EQ(c().Form1.Tag, 1);
    EXPECT_EQ(total(), 0.0);

    for (int n = 1; n <= 25; ++n) {
        answerAndPress(0);
    }
    EXPECT_EQ(c().Label1.Caption, Verdicts[facts::verdictFor(facts::HighestTotal)])
        << "the new run counts only its own answers";
}

TEST_F(Run, WholeRunsLandInTheirBands) {
    for (const int target : facts::TotalsToCheck) {
        SCOPED_TRACE("total " + std::to_string(target));
        if (c().Form1.Tag != 0) {
            ASSERT_EQ(c().Form1.Tag, 27);
        }
        completeRun(facts::answersTo(target));
        EXPECT_EQ(c().Label1.Caption,
                  Verdicts[static_cast<std::size_t>(facts::verdictFor(target))]);
    }
}

TEST_F(Run, NoDesignCaptionOrCounterPastTheLastIsEverVisible) {
    auto check = [this](const char* event) {
        SCOPED_TRACE(event);
        EXPECT_NE(c().Label1.Caption, "Label1");
        if (c().Label2.Visible) {
            EXPECT_NE(c().Label2.Caption, "Label2");
            EXPECT_NE(c().Label2.Caption, "Ворос №26");
            EXPECT_NE(c().Label2.Caption, "Ворос №27");
        }
        EXPECT_EQ(c().Form1.Tag, c().Button1.Tag);
    };
    check("create");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(deliver::clickButton1(flow));
        check("start");
        for (int n = 1; n <= 25; ++n) {
            ASSERT_TRUE(deliver::selectItem(flow, n % 4));
            check("select");
            ASSERT_TRUE(deliver::clickButton1(flow));
            check("press");
        }
    }
}

TEST_F(Run, ExitClosesFromAnyStateAndNothingFollows) {
    ASSERT_TRUE(deliver::clickButton1(flow));
    ASSERT_TRUE(deliver::selectItem(flow, 1));
    ASSERT_TRUE(deliver::clickButton2(flow));
    EXPECT_TRUE(c().Form1.Closed);
    const quiz::Controls closed = c();
    EXPECT_FALSE(deliver::clickButton1(flow));
    EXPECT_FALSE(deliver::selectItem(flow, 2));
    EXPECT_FALSE(deliver::closeWindow(flow));
    EXPECT_EQ(c(), closed);
}

TEST(RunCloseBox, ClosesTheIntro) {
    quiz::ScoreKeeper score;
    quiz::QuizFlow flow{score};
    flow.FormActivate();
    EXPECT_TRUE(deliver::closeWindow(flow));
    EXPECT_TRUE(flow.controls().Form1.Closed);
}

} // namespace
