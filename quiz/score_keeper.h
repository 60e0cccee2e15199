#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quiz {

// The running total. It is empty until the first addition, the one-byte
// integer 0 straight after a reset, and a double after any addition.
using ScoreTotal = std::variant<std::monostate, std::uint8_t, double>;

// The three numbers of a run: the latest answer's weight, the total and the
// question counter. One object lives for the whole program.
class ScoreKeeper {
  public:
    double AnswerWeight = 0.0;
    ScoreTotal ScoreSum;
    double QuestionCounter = 0.0;

    // Sets AnswerWeight from the answer group's item index (0 to 3).
    void recordAnswer(int itemIndex);
    // ScoreSum += AnswerWeight; the result is always a double.
    void addToTotal();
    // Counts one more question and returns the caption for the number label.
    std::string countQuestion();
    // The verdict for the total, rounded half to even.
    std::string_view chooseVerdict() const;
    // Starts a new run: counter, total (one-byte 0) and weight, in that order.
    void reset();
    // Empties the total at program end.
    void release();
};

// Weight of an answer item; items outside 0 to 3 weigh nothing.
double answerWeightFor(int itemIndex);
// Any total taken as a double: empty counts as 0.
double totalAsDouble(const ScoreTotal& total);
// Round to the nearest 32-bit integer, halves to the even neighbour.
std::int32_t roundHalfEven(double value);
// "Ворос №" followed by the counter in the general 15-digit format.
std::string questionCaption(double counter);

} // namespace quiz
