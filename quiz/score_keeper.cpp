/*
 * Turns answers into a running total and a verdict. recordAnswer overwrites the pending weight, so
 * an answer changed before moving on counts once, and addToTotal adds that weight without clearing
 * it. chooseVerdict reads the total through totalAsDouble, so an empty, one-byte or double total
 * all work.
 */
#include "quiz/score_keeper.h"

#include "quiz/texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quiz {

double answerWeightFor(int itemIndex) {
    static constexpr std::array<double, 4> weights{4.0, 3.0, 2.0, 1.0};
    if (itemIndex < 0 || itemIndex >= static_cast<int>(weights.size())) {
        return 0.0;
    }
    return weights[static_cast<std::size_t>(itemIndex)];
}

double totalAsDouble(const ScoreTotal& total) {
    if (const auto* d = std::get_if<double>(&total)) {
        return *d;
    }
    if (const auto* b = std::get_if<std::uint8_t>(&total)) {
        return *b;
    }
    return 0.0;
}

std::int32_t roundHalfEven(double value) {
    // Saturate rather than invoke undefined behaviour on a value that a run
    // never reaches.
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= lo) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= hi) {
        return std::numeric_limits<std::int32_t>::max();
    }
    double whole = std::floor(value);
    const double fraction = value - whole;
    // 3.5 has an odd whole part and goes up to 4, while 2.5 stays at 2. Since floor rounds down,
    // -2.5 splits into -3 and 0.5 and gives -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    return static_cast<std::int32_t>(whole);
}

std::string questionCaption(double counter) {
    std::array<char, 32> digits{};
    // The general format writes no trailing zeros, so 1.0 reads as 1.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), counter,
                                      std::chars_format::general, 15);
    return std::string(texts::QuestionPrefix) + std::string(digits.data(), result.ptr);
}

void ScoreKeeper::recordAnswer(int itemIndex) {
    AnswerWeight = answerWeightFor(itemIndex);
}

void ScoreKeeper::addToTotal() {
    ScoreSum = totalAsDouble(ScoreSum) + AnswerWeight;
}

std::string ScoreKeeper::countQuestion() {
    QuestionCounter = static_cast<double>(static_cast<long double>(QuestionCounter) + 1.0L);
    return questionCaption(QuestionCounter);
}

std::string_view ScoreKeeper::chooseVerdict() const {
    // Rounding comes before the bands: 49.5 would become 50 and take the middle verdict.
    const std::int32_t total = roundHalfEven(totalAsDouble(ScoreSum));
    if (total <= 49) {
        return texts::Verdicts[0];
    }
    if (total <= 75) {
        return texts::Verdicts[1];
    }
    return texts::Verdicts[2];
}

void ScoreKeeper::reset() {
    QuestionCounter = 0.0;
    ScoreSum = std::uint8_t{0};
    // The new run calls addToTotal before its first answer, so a weight left here would be counted
    // in it.
    AnswerWeight = 0.0;
}

void ScoreKeeper::release() {
    ScoreSum = std::monostate{};
}

} // namespace quiz
