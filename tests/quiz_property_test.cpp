// Long random runs of user events through the quiz, checking after each event
// the rules a user relies on. The seed is printed on failure; set
// LORVENTA_SEED to replay one.
#include "quiz/delivery.h"
#include "quiz/quiz_flow.h"
#include "quiz/texts.h"
#include "tests/support/test_facts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>

namespace {

namespace deliver = quiz::deliver;
using quiz::texts::Statements;
using quiz::texts::Verdicts;

// What the user has done in the current run, kept independently of the quiz.
struct Expected {
    // 0: intro, 1 to StatementCount: that statement shown, past: the verdict.
    int statement = 0;
    // Whether the statement shown has a choice. Each accepted press sets it back to false.
    bool answered = false;
    // The latest item chosen for each statement. It is not cleared on a restart: the next verdict
    // needs every statement answered again, which overwrites all the old entries.
    std::array<int, facts::StatementCount> lastChoice{};
};

::testing::AssertionResult invariantsHold(const quiz::QuizFlow& flow, const Expected& e) {
    const auto& c = flow.controls();
    // Failures are returned, not raised here, so the caller can stop at the first event that
    // breaks a rule and add its number.
    auto fail = [&](const std::string& what) {
        return ::testing::AssertionFailure() << what << " (statement " << e.statement << ")";
    };
    if (c.form.step != c.mainButton.step) {
        return fail("the two step numbers differ");
    }
    // The expected statement uses the same numbering as the step, including the jump past the
    // verdict.
    if (c.form.step != e.statement) {
        return fail("step " + std::to_string(c.form.step));
    }
    if (c.statement.caption == quiz::texts::StatementDesignCaption) {
        return fail("the statement's design caption shown");
    }
    if (c.questionNumber.visible &&
        (c.questionNumber.caption == quiz::texts::QuestionNumberDesignCaption ||
         c.questionNumber.caption == facts::numberOf(facts::StatementCount + 1) ||
         c.questionNumber.caption == facts::numberOf(facts::StatementCount + 2))) {
        return fail("the question number shows " + c.questionNumber.caption);
    }
    const bool inRun = e.statement >= 1 && e.statement <= facts::StatementCount;
    // At the intro and the verdict the button needs no answer, since it starts a run there.
    const bool enabled = inRun ? e.answered : true;
    if (c.mainButton.enabled != enabled) {
        return fail(std::string("the main button ") +
                    (c.mainButton.enabled ? "enabled" : "disabled"));
    }
    if (inRun) {
        const auto n = static_cast<std::size_t>(e.statement);
        if (c.statement.caption != Statements[n - 1] ||
            c.questionNumber.caption != facts::numberOf(e.statement) || !c.questionNumber.visible ||
            !c.answers.visible ||
            c.mainButton.caption !=
                (e.statement == facts::StatementCount ? "Результат" : "Далее")) {
            return fail("statement screen wrong");
        }
    }
    if (e.statement == facts::StepPastTheVerdict) {
        // Summed from the recorded choices and not read from the quiz, so the verdict is checked
        // against an independent total.
        int total = 0;
        for (const int item : e.lastChoice) {
            total += facts::AnswerPoints[static_cast<std::size_t>(item)];
        }
        const auto band = static_cast<std::size_t>(facts::verdictFor(total));
        if (c.statement.caption != Verdicts[band] || c.questionNumber.visible ||
            c.answers.visible || c.mainButton.caption != "Сначала") {
            return fail("verdict screen wrong for total " + std::to_string(total));
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(QuizProperties, RandomEventSequencesKeepTheRules) {
    const char* fixed = std::getenv("LORVENTA_SEED");
    // Text that does not start with a number gives seed 0.
    const unsigned seed = fixed != nullptr ? static_cast<unsigned>(std::strtoul(fixed, nullptr, 10))
                                           : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) +
                 " (replay with LORVENTA_SEED=" + std::to_string(seed) + ")");
    // The engine's sequence is fixed by the standard but the distribution's is not, so a seed
    // replays the same events only with the same standard library.
    std::mt19937 random(seed);
    constexpr long TotalEvents = 200000;
    long events = 0;
    int runs = 0;
    int verdicts = 0;
    while (events < TotalEvents) {
        // Counts windows. A restart inside a window is not a new run here.
        ++runs;
        quiz::ScoreKeeper score;
        quiz::QuizFlow flow(score);
        flow.showIntro();
        Expected e;
        ASSERT_TRUE(invariantsHold(flow, e));
        // Mostly answers and presses; now and then the frame, exit or close box.
        while (!flow.controls().form.closed && events < TotalEvents) {
            ++events;
            // One draw picks the event: 45% selections, 50% main button, 4.5% frame, 0.3% exit and
            // 0.2% close box. With 0.5% closing the window, one lasts about 200 events, long
            // enough to reach verdicts.
            const int pick = std::uniform_int_distribution<int>(0, 999)(random);
            if (pick < 450) {
                const int item = pick % 4;
                const bool inRun = e.statement >= 1 && e.statement <= facts::StatementCount;
                // Read before the delivery, which changes the chosen item.
                const bool same = flow.controls().answers.chosen == item;
                ASSERT_EQ(deliver::selectItem(flow, item), inRun && !same);
                // Also entered when the same item was refused, and then it writes what is already
                // there.
                if (inRun) {
                    e.answered = true;
                    e.lastChoice[static_cast<std::size_t>(e.statement - 1)] = item;
                }
            } else if (pick < 950) {
                // Kept from before the press, because the statement changes below and the fresh
                // score is checked after that.
                const bool restart = e.statement == facts::StepPastTheVerdict;
                const bool can = e.statement == 0 || restart || e.answered;
                ASSERT_EQ(deliver::clickMainButton(flow), can);
                if (can) {
                    // From the last statement to the verdict, from the verdict to 1, otherwise one
                    // further, which includes 0 to 1 from the intro.
                    e.statement = e.statement == facts::StatementCount ? facts::StepPastTheVerdict
                                  : restart                            ? 1
                                                                       : e.statement + 1;
                    e.answered = false;
                    // The statement is already the new one, so this counts arrivals at the verdict
                    // and not presses that leave it.
                    verdicts += e.statement == facts::StepPastTheVerdict ? 1 : 0;
                }
                if (restart) {
                    ASSERT_EQ(quiz::totalAsDouble(score.ScoreSum), 0.0) << "a fresh score";
                    // Already 1 and not 0, as the restart has counted the first statement it
                    // shows.
                    ASSERT_EQ(score.QuestionCounter, 1.0);
                }
            } else if (pick < 995) {
                const quiz::Controls before = flow.controls();
                deliver::clickFrame(flow);
                ASSERT_EQ(flow.controls(), before) << "a click on the frame changed the form";
            } else if (pick < 998) {
                // Closing leaves the expected state as it was, so the check after this event also
                // requires the closed form to keep its last screen.
                ASSERT_TRUE(deliver::clickExitButton(flow));
            } else {
                ASSERT_TRUE(deliver::closeWindow(flow));
            }
            ASSERT_TRUE(invariantsHold(flow, e)) << "after event " << events;
        }
    }
    EXPECT_GT(verdicts, 10) << "the runs reached the verdict often enough to mean something";
    std::printf("%ld events over %d runs, %d verdicts, seed %u\n", events, runs, verdicts, seed);
}

} // namespace
