/*
 * Checks the flow's current controls before passing a user's event to its handler; a refused event
 * returns false and leaves the flow untouched.
 */
#include "quiz/delivery.h"

namespace quiz::deliver {

namespace {
bool usable(const QuizFlow& flow, bool visible, bool enabled) {
    return !flow.controls().form.closed && visible && enabled;
}

// A button's click, where the user could make it.
template <typename Button>
bool click(QuizFlow& flow, const Button& button, void (QuizFlow::*on)()) {
    if (!usable(flow, button.visible, button.enabled)) {
        return false;
    }
    (flow.*on)();
    return true;
}
} // namespace

bool selectItem(QuizFlow& flow, int item) {
    const auto& group = flow.controls().answers;
    // An item must be 0 to 3 and differ from the current choice. QuizFlow::next() resets that
    // choice to -1, so the same answer can be picked again for the next statement.
    if (!usable(flow, group.visible, group.enabled) || item < 0 || item > 3 ||
        item == group.chosen) {
        return false;
    }
    // The selection goes first because answerChosen() records the group's chosen item.
    flow.selectAnswer(item);
    flow.answerChosen();
    return true;
}

bool clickMainButton(QuizFlow& flow) {
    return click(flow, flow.controls().mainButton, &QuizFlow::pressMainButton);
}

bool clickExitButton(QuizFlow& flow) {
    return click(flow, flow.controls().exitButton, &QuizFlow::pressExitButton);
}

bool clickFrame(QuizFlow&) {
    return false;
}

bool closeWindow(QuizFlow& flow) {
    if (flow.controls().form.closed) {
        return false;
    }
    flow.close();
    return true;
}

} // namespace quiz::deliver
