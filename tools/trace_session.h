#pragma once

#include "quiz/quiz_flow.h"
#include "quiz/score_keeper.h"
#include "tools/trace_script.h"

#include <string>

namespace trace {

// Plays script events through the quiz the way the window would.
class TraceSession {
  public:
    struct Outcome {
        bool delivered = false;
        std::string error; // non-empty: the event is out of place
    };

    Outcome play(const ParsedLine& event);

    const quiz::QuizFlow& flow() const { return flow_; }
    const quiz::ScoreKeeper& score() const { return score_; }

  private:
    quiz::ScoreKeeper score_;
    quiz::QuizFlow flow_{score_};
    bool created_ = false;
};

} // namespace trace
