/*
 * Moves the quiz through intro, statements, verdict and restart, with Button1.Tag as the step that
 * picks the branch on a press. Each advance goes through next(), which adds the weight recorded
 * last and disables Button1. RadioGroup1Click records a weight and enables the button again, so a
 * statement can't be passed without an answer.
 */
#include "quiz/quiz_flow.h"

#include "quiz/texts.h"

namespace quiz {

Controls designControls() {
    Controls c;
    c.Label1.Caption = texts::DesignCaptionLabel1;
    c.Label2.Caption = texts::DesignCaptionLabel2;
    c.Button1.Caption = texts::CaptionStart;
    c.Button2.Caption = texts::CaptionExit;
    return c;
}

void QuizFlow::FormActivate() {
    controls_.Label2.Visible = false;
    controls_.RadioGroup1.Visible = false;
    controls_.Label1.Caption = texts::Intro;
}

namespace {
void disable(ButtonState& button) {
    if (button.Enabled) {
        button.Enabled = false;
        ++button.Disablings;
    }
}
} // namespace

void QuizFlow::next() {
    controls_.RadioGroup1.ItemIndex = -1;
    disable(controls_.Button1);
    controls_.Form1.Tag += 1;
    controls_.Button1.Tag = controls_.Form1.Tag;
    // The weight added is for the statement being left, so entering statement 1 adds 0.
    score_.addToTotal();
    controls_.Label2.Caption = score_.countQuestion();
    controls_.RadioGroup1.Enabled = true;
}

void QuizFlow::showFirstStatement() {
    controls_.Label2.Visible = true;
    controls_.RadioGroup1.Visible = true;
    controls_.RadioGroup1.Enabled = true;
    controls_.Label1.Caption = texts::Statements[0];
    controls_.Button1.Caption = texts::CaptionNext;
    next();
}

void QuizFlow::Button1Click() {
    const int step = controls_.Button1.Tag;
    constexpr int last = texts::StatementCount;
    if (step == 0) {
        showFirstStatement();
    } else if (step >= 1 && step <= last - 2) {
        // A press at step 5 shows Statements[5], the sixth, and next() leaves the tag at 6.
        controls_.Label1.Caption = texts::Statements[static_cast<std::size_t>(step)];
        next();
    } else if (step == last - 1) {
        controls_.Label1.Caption = texts::Statements[last - 1];
        next();
        controls_.Button1.Caption = texts::CaptionResult;
    } else if (step == last) {
        controls_.RadioGroup1.Visible = false;
        // Must precede chooseVerdict: it adds the 25th answer's weight and takes the tag to 26.
        next();
        controls_.Label2.Visible = false;
        controls_.Button1.Enabled = true;
        controls_.Button1.Caption = texts::CaptionRestart;
        controls_.Label1.Caption = score_.chooseVerdict();
        // The second advance moves the step past the verdict, so that the
        // next press starts again.
        next();
        controls_.Button1.Enabled = true;
    } else if (step == last + 2) {
        controls_.Form1.Tag = 0;
        // The verdict's second next() added the last weight again, so the total is cleared before
        // the new run counts.
        score_.reset();
        showFirstStatement();
    }
}

void QuizFlow::RadioGroup1Click() {
    controls_.Button1.Enabled = true;
    score_.recordAnswer(controls_.RadioGroup1.ItemIndex);
}

void QuizFlow::Button2Click() {
    close();
}

} // namespace quiz
