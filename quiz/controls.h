#pragma once

#include <string>

// What the window shows, as plain values. The quiz writes these; the window
// copies them onto its widgets after every event.
namespace quiz {

struct FormState {
    int step = 0;
    bool closed = false;

    bool operator==(const FormState&) const = default;
};

struct LabelState {
    std::string caption;
    bool visible = true;

    bool operator==(const LabelState&) const = default;
};

struct RadioGroupState {
    bool visible = true;
    bool enabled = true;
    int chosen = -1; // -1: no item selected

    bool operator==(const RadioGroupState&) const = default;
};

struct ButtonState {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    int step = 0;
    // How often the button went from enabled to disabled. A desktop moves the
    // focus off a button as it is disabled, even one that is enabled again
    // within the same event, so the window needs to know it happened.
    int disablings = 0;

    bool operator==(const ButtonState&) const = default;
};

struct Controls {
    FormState form;
    LabelState statement;
    LabelState questionNumber;
    RadioGroupState answers;
    ButtonState mainButton;
    ButtonState exitButton;

    bool operator==(const Controls&) const = default;
};

// The controls with the properties they are created with.
Controls designControls();

} // namespace quiz
