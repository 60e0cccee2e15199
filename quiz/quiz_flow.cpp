#include "quiz/quiz_flow.h"

#include "quiz/texts.h"

namespace quiz {

Controls designControls() {
    Controls c;
    c.statement.caption = texts::StatementDesignCaption;
    c.questionNumber.caption = texts::QuestionNumberDesignCaption;
    c.mainButton.caption = texts::CaptionStart;
    c.exitButton.caption = texts::CaptionExit;
    return c;
}

void QuizFlow::showIntro() {
    controls_.questionNumber.visible = false;
    controls_.answers.visible = false;
    controls_.statement.caption = texts::Intro;
}

namespace {
void disable(ButtonState& button) {
    if (button.enabled) {
        button.enabled = false;
        ++button.disablings;
    }
}
} // namespace

void QuizFlow::next() {
    controls_.answers.chosen = -1;
    disable(controls_.mainButton);
    controls_.form.step += 1;
    controls_.mainButton.step = controls_.form.step;
    score_.addToTotal();
    controls_.questionNumber.caption = score_.countQuestion();
    controls_.answers.enabled = true;
}

void QuizFlow::showFirstStatement() {
    controls_.questionNumber.visible = true;
    controls_.answers.visible = true;
    controls_.answers.enabled = true;
    controls_.statement.caption = texts::Statements[0];
    controls_.mainButton.caption = texts::CaptionNext;
    next();
}

// The main button's step says what it does next: 0 on the intro, n while
// statement n shows, and past the verdict (the verdict's press advances
// twice) it starts again.
namespace {
constexpr int OnTheIntro = 0;
constexpr int OnTheLastStatement = texts::StatementCount;
constexpr int PastTheVerdict = OnTheLastStatement + 2;
} // namespace

void QuizFlow::pressMainButton() {
    const int step = controls_.mainButton.step;
    if (step == OnTheIntro) {
        showFirstStatement();
    } else if (step >= 1 && step < OnTheLastStatement - 1) {
        controls_.statement.caption = texts::Statements[static_cast<std::size_t>(step)];
        next();
    } else if (step == OnTheLastStatement - 1) {
        controls_.statement.caption = texts::Statements[OnTheLastStatement - 1];
        next();
        controls_.mainButton.caption = texts::CaptionResult;
    } else if (step == OnTheLastStatement) {
        controls_.answers.visible = false;
        next();
        controls_.questionNumber.visible = false;
        controls_.mainButton.enabled = true;
        controls_.mainButton.caption = texts::CaptionRestart;
        controls_.statement.caption = score_.chooseVerdict();
        // A second advance takes the step past the verdict, so that the next
        // press starts again. As every advance does, it adds the last answer
        // to the total once more, after the verdict was chosen from it; the
        // next press resets the total before any verdict could see it.
        next();
        controls_.mainButton.enabled = true;
    } else if (step == PastTheVerdict) {
        controls_.form.step = 0;
        score_.reset();
        showFirstStatement();
    }
}

void QuizFlow::answerChosen() {
    controls_.mainButton.enabled = true;
    score_.recordAnswer(controls_.answers.chosen);
}

void QuizFlow::pressExitButton() {
    close();
}

} // namespace quiz
