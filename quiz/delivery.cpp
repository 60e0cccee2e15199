/*
 * Checks each user request against the current control model and passes it to QuizFlow only if it
 * is allowed, so a false result means nothing was changed.
 */
#include "quiz/delivery.h"

namespace quiz::deliver {

namespace {
bool usable(const QuizFlow& flow, bool visible, bool enabled) {
    return !flow.controls().Form1.Closed && visible && enabled;
}

// A button's click, where the user could make it.
template <typename Button>
bool click(QuizFlow& flow, const Button& button, void (QuizFlow::*on)()) {
    if (!usable(flow, button.Visible, button.Enabled)) {
        return false;
    }
    (flow.*on)();
    return true;
}
} // namespace

bool selectItem(QuizFlow& flow, int item) {
    const auto& group = flow.controls().RadioGroup1;
    if (!usable(flow, group.Visible, group.Enabled) || item < 0 || item > 3 ||
        item == group.ItemIndex) {
        return false;
    }
    // The index is stored first because RadioGroup1Click reads it back to record the weight.
    // next() clears it to -1, so the same item can be chosen for the following statement.
    flow.setItemIndex(item);
    flow.RadioGroup1Click();
    return true;
}

bool clickButton1(QuizFlow& flow) {
    return click(flow, flow.controls().Button1, &QuizFlow::Button1Click);
}

bool clickButton2(QuizFlow& flow) {
    return click(flow, flow.controls().Button2, &QuizFlow::Button2Click);
}

bool clickFrame(QuizFlow&) {
    return false;
}

bool closeWindow(QuizFlow& flow) {
    if (flow.controls().Form1.Closed) {
        return false;
    }
    flow.close();
    return true;
}

} // namespace quiz::deliver
