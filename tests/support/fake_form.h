#pragma once

// A form of the tests' own for the screen-reader bridges: a state to set
// field by field, and a record of what was asked of it.
#include "app/accessible_form.h"

#include <string>
#include <vector>

class FakeForm : public accessibility::AccessibleForm {
  public:
    // A statement on screen, its answers showing, the third one chosen.
    FakeForm() {
        state_.window = {"Лорвента", true, true, false, true, 100, 200, 333, 233};
        state_.active = true;
        state_.label1 = {"Первая строка\nвторая", true, true, false, false, 110, 210, 200, 30};
        state_.label2 = {"Ворос №3", true, true, false, false, 110, 245, 60, 16};
        state_.group = {"Вариант ответа", true, true, false, false, 110, 300, 200, 100};
        for (int i = 0; i < 4; ++i) {
            state_.answers[static_cast<std::size_t>(i)] = {
                "ответ", true, true, i == 2, false, 118, 315 + 21 * i, 180, 20};
        }
        state_.button1 = {"Далее", true, false, false, false, 340, 352, 75, 25};
        state_.button2 = {"Выход", true, true, false, false, 340, 384, 75, 25};
    }
    accessibility::FormSnapshot state() const override { return state_; }
    std::vector<accessibility::CharacterBox>
    characterBoxes(accessibility::Part part) const override {
        return part == accessibility::Part::label1 ? boxes_
                                                   : std::vector<accessibility::CharacterBox>{};
    }
    void clickButton(int number) override { done.push_back("click " + std::to_string(number)); }
    void chooseAnswer(int item) override { done.push_back("choose " + std::to_string(item)); }
    void focusOn(accessibility::Part part) override {
        done.push_back("focus " + std::to_string(static_cast<int>(part)));
    }

    accessibility::FormSnapshot state_;
    std::vector<accessibility::CharacterBox> boxes_; // label1's characters
    std::vector<std::string> done;
};
