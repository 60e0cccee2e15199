/*
 * Stands in for the program's form: the constructor fills a snapshot, the queries answer from
 * public fields, and the commands only append text to a log. No command changes the snapshot, so a
 * test that needs the state after a click or choice must write it into state_ itself. The log
 * keeps calls in order, repeats included.
 */
#pragma once

// A form of the tests' own for the screen-reader bridges: a state to set
// field by field, and a record of what was asked of it.
#include "app/accessible_form.h"
#include "tests/support/test_facts.h"

#include <algorithm>
#include <string>
#include <vector>

class FakeForm : public accessibility::AccessibleForm {
  public:
    // A statement on screen, its answers showing, the third one chosen.
    FakeForm() {
        state_.window = {
            quiz::texts::WindowTitle, true, true, false, true, 100, 200, facts::ClientWidth,
            facts::ClientHeight};
        state_.active = true;
        state_.statement = {"Первая строка\nвторая", true, true, false, false, 110, 210, 200, 30};
        state_.questionNumber = {"Ворос №3", true, true, false, false, 110, 245, 60, 16};
        state_.group = {facts::GroupName, true, true, false, false, 110, 300, 200, 100};
        // Rows are 21 apart and 20 high, so they do not overlap: the last starts at 378 and ends
        // at 398, inside the group's 300 to 400.
        for (int i = 0; i < 4; ++i) {
            state_.answers[static_cast<std::size_t>(i)] = {
                facts::AnswerNames[static_cast<std::size_t>(i)],
                true,
                true,
                i == 2,
                false,
                118,
                315 + 21 * i,
                180,
                20};
        }
        // Places are the window's corner plus the place in the client area: 340 is 100 + 240, 352
        // is 200 + 152.
        state_.mainButton = {quiz::texts::CaptionNext, true, false, false, false, 340, 352, 75, 25};
        state_.exitButton = {quiz::texts::CaptionExit, true, true, false, false, 340, 384, 75, 25};
    }
    accessibility::FormSnapshot state() const noexcept override { return state_; }
    std::size_t characterBoxes(accessibility::Part part, accessibility::CharacterBox* boxes,
                               std::size_t capacity) const noexcept override {
        if (part != accessibility::Part::statement) {
            return 0;
        }
        // The result counts the boxes written, not those held: with 5 held and room for 3 it is 3.
        const std::size_t count = std::min(boxes_.size(), capacity);
        std::copy_n(boxes_.begin(), count, boxes);
        return count;
    }
    void clickButton(int number) noexcept override {
        done.push_back("click " + std::to_string(number));
    }
    void chooseAnswer(int item) noexcept override {
        done.push_back("choose " + std::to_string(item));
    }
    void focusOn(accessibility::Part part) noexcept override {
        done.push_back("focus " + std::to_string(static_cast<int>(part)));
    }

    accessibility::FormSnapshot state_;
    std::vector<accessibility::CharacterBox> boxes_; // statement's characters
    std::vector<std::string> done;
};
