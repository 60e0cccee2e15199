#pragma once

#include "app/accessible_form.h"

class TForm1;

// The form as a screen reader sees it: its controls' texts and states read
// off the widgets, and clicks delivered through the widgets' own callbacks,
// the path a mouse click takes.
class WidgetForm : public accessibility::AccessibleForm {
  public:
    explicit WidgetForm(TForm1& form) : form_(form) {}

    accessibility::FormSnapshot state() const override;
    std::vector<accessibility::CharacterBox>
    characterBoxes(accessibility::Part part) const override;
    void clickButton(int number) override;
    void chooseAnswer(int item) override;
    void focusOn(accessibility::Part part) override;

  private:
    TForm1& form_;
};
