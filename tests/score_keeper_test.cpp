/*
 * Checks the scoring rules on a keeper alone, with no flow or controls. An answer stores a weight,
 * a separate call adds that weight to the total, and the verdict is chosen from the rounded total;
 * the question counter runs beside them. Tests set the total and the weight directly where a state
 * is awkward to reach by answering.
 */
#include "quiz/score_keeper.h"
#include "quiz/texts.h"
#include "tests/support/test_facts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

using quiz::ScoreKeeper;
using quiz::ScoreTotal;

TEST(ScoreKeeper, EachAnswerAddsItsWeightToTheTotal) {
    struct Case {
        const char* name;
        // May be empty, a byte or a double. The sum must come out the same for an empty start as
        // for a zero of either type.
        ScoreTotal start;
        double weight;
        double expected;
    };
    const Case cases[] = {
        {"empty + 0.0", std::monostate{}, 0.0, 0.0}, {"empty + 4.0", std::monostate{}, 4.0, 4.0},
        {"byte 0 + 0.0", std::uint8_t{0}, 0.0, 0.0}, {"byte 0 + 2.0", std::uint8_t{0}, 2.0, 2.0},
        {"double + double", 17.0, 3.0, 20.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreKeeper score;
        score.ScoreSum = c.start;
        score.AnswerWeight = c.weight;
        score.addToTotal();
        EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), c.expected);
    }
}

TEST(ScoreKeeper, AnswerWeightsByItem) {
    ScoreKeeper score;
    // The weight falls as the index rises: item 0 gives 4.0 and item 3 gives 1.0.
    const double expected[] = {4.0, 3.0, 2.0, 1.0};
    for (int item = 0; item < 4; ++item) {
        score.recordAnswer(item);
        EXPECT_EQ(score.AnswerWeight, expected[item]) << "item " << item;
    }
    // An index from outside the group must not pick up a stale weight.
    score.recordAnswer(-1);
    // The loop ended on item 3 with 1.0, so 0.0 proves the weight was replaced.
    EXPECT_EQ(score.AnswerWeight, 0.0);
    score.recordAnswer(4);
    EXPECT_EQ(score.AnswerWeight, 0.0);
}

TEST(ScoreKeeper, RoundsHalvesToEven) {
    // Halves go to the even neighbour, so 49.5 and 50.5 both give 50. Values beyond 32 bits stop
    // at the limits. The lowest is written as a subtraction because 2147483648 does not fit an
    // int.
    const std::pair<double, std::int32_t> cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {49.5, 50},
        {50.5, 50},
        {75.5, 76},
        {76.5, 76},
        {49.4, 49},
        {49.6, 50},
        {-0.5, 0},
        {-1.5, -2},
        {100.0, 100},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(quiz::roundHalfEven(value), expected) << value;
    }
}

TEST(ScoreKeeper, CounterTextIsPrefixAndPlainDigits) {
    ScoreKeeper score;
    EXPECT_EQ(score.countQuestion(), "Ворос №1");
    // Each call counts one question more, so the loop starts at 2 after the call above.
    for (int n = 2; n <= facts::StepPastTheVerdict; ++n) {
        EXPECT_EQ(score.countQuestion(), facts::numberOf(n));
    }
    // A fraction is kept, and fifteen digits are written out with no exponent.
    EXPECT_EQ(quiz::questionCaption(0.5), "Ворос №0.5");
    EXPECT_EQ(quiz::questionCaption(123456789012345.0), "Ворос №123456789012345");
}

TEST(ScoreKeeper, VerdictBandEdges) {
    // Each edge's totals, and the half between them, which rounds to the
    // even one of the two; no total, and one past any run's highest.
    std::vector<std::pair<double, int>> cases{{0.0, 0}, {facts::HighestTotal + 4.0, 2}};
    for (const int total : facts::TotalsToCheck) {
        cases.emplace_back(total, facts::verdictFor(total));
    }
    for (const int highest : facts::VerdictHighest) {
        // If a band ends at 49, 49.5 rounds to 50 and belongs to the next band; if it ends at 50,
        // 50.5 rounds back to 50 and stays.
        const int even = highest % 2 == 0 ? highest : highest + 1;
        cases.emplace_back(highest + 0.5, facts::verdictFor(even));
    }
    for (const auto& [total, band] : cases) {
        ScoreKeeper score;
        score.ScoreSum = total;
        EXPECT_EQ(score.chooseVerdict(), quiz::texts::Verdicts[static_cast<std::size_t>(band)])
            << "total " << total;
    }
    ScoreKeeper fresh;
    EXPECT_EQ(fresh.chooseVerdict(), quiz::texts::Verdicts[0]) << "empty total counts as 0";
}

TEST(ScoreKeeper, EveryAnswerOfOneItem) {
    // The item chosen every time, the total and the verdict it leads to.
    for (int item = 0; item < 4; ++item) {
        const int total =
            facts::StatementCount * facts::AnswerPoints[static_cast<std::size_t>(item)];
        ScoreKeeper score;
        score.addToTotal(); // the press that leaves the intro adds 0.0
        for (int n = 0; n < facts::StatementCount; ++n) {
            score.recordAnswer(item);
            score.addToTotal();
        }
        // Whole numbers this small add up exactly in a double, so no tolerance is needed.
        EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), total) << "item " << item;
        EXPECT_EQ(score.chooseVerdict(),
                  quiz::texts::Verdicts[static_cast<std::size_t>(facts::verdictFor(total))])
            << "item " << item;
    }
}

TEST(ScoreKeeper, ResetAndRelease) {
    ScoreKeeper score;
    score.recordAnswer(0);
    score.addToTotal();
    score.countQuestion();
    score.reset();
    // A new run: no points, no weight carried over, counting from 1.
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 0.0);
    // Adds with no new answer: the 4.0 recorded before the reset would show up here if it had
    // survived.
    score.addToTotal();
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 0.0);
    EXPECT_EQ(score.countQuestion(), "Ворос №1");
    // Released at the end: a total no more, which counts as no points.
    score.recordAnswer(0);
    score.addToTotal();
    score.release();
    EXPECT_EQ(quiz::totalAsDouble(score.ScoreSum), 0.0);
    // A verdict can still be asked for after the release, and the 4.0 just added no longer counts.
    EXPECT_EQ(score.chooseVerdict(), quiz::texts::Verdicts[0]);
}

} // namespace
