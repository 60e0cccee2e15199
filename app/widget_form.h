#pragma once

#include "app/accessible_form.h"

namespace window {

class QuizWindow;

// The form as a screen reader sees it: its controls' texts and states read
// off the widgets, and clicks delivered through the widgets' own callbacks,
// the path a mouse click takes.
class WidgetForm : public accessibility::AccessibleForm {
  public:
    explicit WidgetForm(QuizWindow& form) : form_(form) {}

    accessibility::FormSnapshot state() const noexcept override;
    std::size_t characterBoxes(accessibility::Part part, accessibility::CharacterBox* boxes,
                               std::size_t capacity) const noexcept override;
    void clickButton(int number) noexcept override;
    void chooseAnswer(int item) noexcept override;
    void focusOn(accessibility::Part part) noexcept override;

  private:
    QuizWindow& form_;
};

} // namespace window
