#pragma once

#include "quiz/controls.h"
#include "quiz/score_keeper.h"

namespace quiz {

// The course of a run: the form's event handlers acting on the control model.
// The handlers assume the event was delivered (see delivery.h).
class QuizFlow {
  public:
    explicit QuizFlow(ScoreKeeper& score) : score_(score) {}

    const Controls& controls() const { return controls_; }
    const ScoreKeeper& score() const { return score_; }

    // Runs once when the form is created, before it is first shown.
    void showIntro();
    void pressMainButton();
    // chosen must already hold the item just selected.
    void answerChosen();
    void pressExitButton();

    // What the platform does before raising answerChosen.
    void selectAnswer(int index) { controls_.answers.chosen = index; }
    // The window's close box: the form closes without a handler of its own.
    void close() { controls_.form.closed = true; }

  private:
    void next();
    void showFirstStatement();

    Controls controls_ = designControls();
    ScoreKeeper& score_;
};

} // namespace quiz
