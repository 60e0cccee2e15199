#pragma once

// What the tests hold the program to, in one place: the verdicts' ranges,
// the points of each answer, the window's designed place and size, and the
// names a screen reader is told. The texts are the quiz's own. The C++ tests
// (the Windows client among them) include this; the Python and shell
// clients read it as JSON (print_test_facts.cpp, built beside the tests).
#include "quiz/texts.h"

#include <array>
#include <string>
#include <string_view>

namespace facts {

inline constexpr int StatementCount = quiz::texts::StatementCount;
// The main button's step past the verdict: the verdict's press advances twice.
inline constexpr int StepPastTheVerdict = StatementCount + 2;
// The question number's caption for statement n.
inline std::string numberOf(int n) {
    return std::string(quiz::texts::QuestionPrefix) + std::to_string(n);
}
// What a screen reader is told on arriving at a statement: its number, then
// the statement.
inline std::string arrival(std::string_view number, std::string_view statement) {
    return std::string(number) + ". " + std::string(statement);
}
// Each answer's points, from item 0, "полностью согласен (на)", to item 3.
inline constexpr std::array<int, 4> AnswerPoints{4, 3, 2, 1};
// The highest total of each verdict but the last: 0 to 49 points is the
// first verdict, 50 to 75 the second, 76 and above the third.
inline constexpr std::array<int, 2> VerdictHighest{49, 75};

// Where the window's frame is placed (its top-left corner, on a screen
// large enough), and its client area.
inline constexpr int PlaceLeft = 489;
inline constexpr int PlaceTop = 291;
inline constexpr int ClientWidth = 333;
inline constexpr int ClientHeight = 233;

// A caption as a screen reader is told it: without the spaces around it.
constexpr std::string_view trimmed(std::string_view caption) {
    const auto first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}
inline constexpr std::string_view GroupName = trimmed(quiz::texts::AnswerGroupCaption);
inline constexpr std::array<std::string_view, 4> AnswerNames{
    trimmed(quiz::texts::AnswerItems[0]), trimmed(quiz::texts::AnswerItems[1]),
    trimmed(quiz::texts::AnswerItems[2]), trimmed(quiz::texts::AnswerItems[3])};

inline constexpr int LowestTotal = StatementCount * AnswerPoints.back();
inline constexpr int HighestTotal = StatementCount * AnswerPoints.front();

// The verdict (0 to 2) a whole total calls for.
constexpr int verdictFor(int total) {
    int verdict = 0;
    for (const int highest : VerdictHighest) {
        verdict += total > highest ? 1 : 0;
    }
    return verdict;
}

// The items of a whole run to a total from LowestTotal to HighestTotal: the
// first answers worth the most, the rest the least, one between them.
constexpr std::array<int, StatementCount> answersTo(int total) {
    std::array<int, StatementCount> items{};
    int extra = total - LowestTotal; // over an answer worth the least each time
    for (int& item : items) {
        int best = static_cast<int>(AnswerPoints.size()) - 1;
        while (best > 0 &&
               AnswerPoints[static_cast<std::size_t>(best - 1)] - AnswerPoints.back() <= extra) {
            --best;
        }
        item = best;
        extra -= AnswerPoints[static_cast<std::size_t>(best)] - AnswerPoints.back();
    }
    return items;
}

// The totals each verdict is checked at: the lowest and highest a run
// reaches, and either side of each edge between verdicts.
constexpr std::array<int, 2 + 2 * VerdictHighest.size()> TotalsToCheck = [] {
    std::array<int, 2 + 2 * VerdictHighest.size()> totals{LowestTotal};
    for (std::size_t i = 0; i < VerdictHighest.size(); ++i) {
        totals[1 + 2 * i] = VerdictHighest[i];
        totals[2 + 2 * i] = VerdictHighest[i] + 1;
    }
    totals.back() = HighestTotal;
    return totals;
}();

// A whole run to a total, and the verdict it ends in: the first statements
// answered with one item, the last `raised` with the item worth a point more.
struct Run {
    int total;
    int item;       // for statements 1 to StatementCount - raised
    int raisedItem; // for the rest
    int raised;
    int verdict;

    // The item to answer statement n (from 1) with.
    constexpr int itemFor(int n) const { return n <= StatementCount - raised ? item : raisedItem; }
};

constexpr int itemWorth(int points) {
    for (int item = 0; item < static_cast<int>(AnswerPoints.size()); ++item) {
        if (AnswerPoints[static_cast<std::size_t>(item)] == points) {
            return item;
        }
    }
    return -1;
}

// Any total from LowestTotal to HighestTotal; outside them a run with an item
// of -1 (for the edges' runs a compile error, below).
constexpr Run runTo(int total) {
    const int worth = total / StatementCount;
    const int raised = total - worth * StatementCount;
    return {total, itemWorth(worth), raised > 0 ? itemWorth(worth + 1) : itemWorth(worth), raised,
            verdictFor(total)};
}

// The runs to either side of each edge between verdicts: the last total of
// one verdict, the first of the next.
constexpr std::array<Run, 2 * VerdictHighest.size()> edgeRuns() {
    std::array<Run, 2 * VerdictHighest.size()> runs{};
    for (std::size_t i = 0; i < VerdictHighest.size(); ++i) {
        runs[2 * i] = runTo(VerdictHighest[i]);
        runs[2 * i + 1] = runTo(VerdictHighest[i] + 1);
    }
    return runs;
}

static_assert(
    [] {
        for (const Run& run : edgeRuns()) {
            if (run.item < 0 || run.raisedItem < 0) {
                return false;
            }
        }
        return true;
    }(),
    "a total at a verdict's edge that no run of answers reaches");

} // namespace facts
