/*
 * Answers a screen reader's questions from the live widgets and turns its requests into calls on
 * them. state() and characterBoxes() read the widgets afresh on each call and give screen
 * positions, by adding the window's root position to the widgets' own. clickButton(),
 * chooseAnswer() and focusOn() act on the same widgets. No state is cached between calls, and the
 * window is held by reference, so it must outlive this object.
 */
#include "app/widget_form.h"

#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/form_button.h"
#include "app/quiz_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Round_Button.H>

#include <algorithm>

namespace window {

namespace {

std::string textOf(const char* label) {
    return label != nullptr ? label : "";
}

// Names as a screen reader speaks them: the spaces the layout pads
// captions with are not part of them.
std::string trimmed(const std::string& text) {
    // A text of spaces alone gives an empty string. For two spaces, "A" and one space, first and
    // last are both 2, so one character is kept.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A screen reader reads new lines: a text that breaks its lines at CR (the
// quiz's own texts do) has them made LF; one that holds LF already stays.
std::string withNewLines(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

accessibility::ControlState stateOf(const Fl_Widget& widget, Fl_Window& window,
                                    std::string_view text) {
    accessibility::ControlState state;
    state.text = text;
    // visible_r() and active_r() also ask the parents, so an answer inside a hidden or disabled
    // group is reported hidden or disabled too.
    state.showing = window.shown() && widget.visible_r();
    state.enabled = widget.active_r();
    state.focused = Fl::focus() == &widget;
    // FLTK counts a widget's x() and y() from its window, not from its group, so the window's root
    // position is all that is added.
    state.x = window.x_root() + widget.x();
    state.y = window.y_root() + widget.y();
    state.width = widget.w();
    state.height = widget.h();
    return state;
}

} // namespace

accessibility::FormSnapshot WidgetForm::state() const noexcept {
    accessibility::FormSnapshot s;
    s.window = stateOf(form_, form_, textOf(form_.label()));
    // A top-level window's own x() is already a screen position, so stateOf() has counted it
    // twice: a window at 489 would be reported at 978.
    s.window.x = form_.x_root();
    s.window.y = form_.y_root();
    s.window.focused = Fl::focus() == &form_;
    // The null test must come first, as the later ones call through the focused widget. Asking
    // top_window() as well lets focus inside a nested window count as this form's.
    s.active =
        Fl::focus() != nullptr && (Fl::focus() == &form_ || Fl::focus()->window() == &form_ ||
                                   Fl::focus()->top_window() == &form_);
    s.statement = stateOf(*form_.statement, form_, withNewLines(form_.statement->caption()));
    s.questionNumber =
        stateOf(*form_.questionNumber, form_, withNewLines(form_.questionNumber->caption()));
    s.group = stateOf(*form_.answers, form_, trimmed(form_.answers->caption()));
    for (int i = 0; i < AnswerGroup::ItemCount; ++i) {
        const Fl_Round_Button& item = *form_.answers->item(i);
        auto& answer = s.answers[static_cast<std::size_t>(i)];
        answer = stateOf(item, form_, trimmed(textOf(item.label())));
        answer.checked = item.value() != 0;
    }
    s.mainButton = stateOf(*form_.mainButton, form_, textOf(form_.mainButton->label()));
    s.exitButton = stateOf(*form_.exitButton, form_, textOf(form_.exitButton->label()));
    return s;
}

std::size_t WidgetForm::characterBoxes(accessibility::Part part, accessibility::CharacterBox* boxes,
                                       std::size_t capacity) const noexcept {
    CaptionLabel* label = part == accessibility::Part::statement        ? form_.statement
                          : part == accessibility::Part::questionNumber ? form_.questionNumber
                                                                        : nullptr;
    if (label == nullptr || !form_.shown() || !label->visible_r()) {
        return 0;
    }
    const auto drawn = label->characterBoxes();
    // With 10 boxes drawn and room for 4, the first 4 are written and 4 is returned.
    const std::size_t count = std::min(drawn.size(), capacity);
    for (std::size_t i = 0; i < count; ++i) {
        boxes[i] = drawn[i];
        boxes[i].x += form_.x_root();
        boxes[i].y += form_.y_root();
    }
    return count;
}

void WidgetForm::clickButton(int number) noexcept {
    // Any number other than 1 means the exit button.
    FormButton* button = number == 1 ? form_.mainButton : form_.exitButton;
    button->do_callback(); // the delivery refuses a hidden or disabled button
}

void WidgetForm::chooseAnswer(int item) noexcept {
    // A number outside the group's items is ignored.
    if (item >= 0 && item < AnswerGroup::ItemCount) {
        form_.answers->userSelected(item); // the delivery refuses a hidden group
    }
}

void WidgetForm::focusOn(accessibility::Part part) noexcept {
    using accessibility::Part;
    Fl_Widget* widget = nullptr;
    switch (part) {
    case Part::form:
        if (form_.shown()) {
            Fl::focus(&form_);
        }
        return;
    case Part::mainButton:
        widget = form_.mainButton;
        break;
    case Part::exitButton:
        widget = form_.exitButton;
        break;
    case Part::answer1:
    case Part::answer2:
    case Part::answer3:
    case Part::answer4:
        // Relies on the four answer parts being consecutive and in item order: answer3 minus
        // answer1 gives item 2.
        widget = form_.answers->item(static_cast<int>(part) - static_cast<int>(Part::answer1));
        break;
    default:
        return; // labels and the group's frame take no focus
    }
    // A control that is hidden or disabled, itself or through a parent, leaves the focus where it
    // was.
    if (widget->visible_r() && widget->active_r()) {
        widget->take_focus();
    }
}

} // namespace window
