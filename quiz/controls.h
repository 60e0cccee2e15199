#pragma once

#include <string>

// What the window shows, as plain values. The quiz writes these; the window
// copies them onto its widgets after every event.
namespace quiz {

struct FormState {
    int Tag = 0;
    bool Closed = false;

    bool operator==(const FormState&) const = default;
};

struct LabelState {
    std::string Caption;
    bool Visible = true;

    bool operator==(const LabelState&) const = default;
};

struct RadioGroupState {
    bool Visible = true;
    bool Enabled = true;
    int ItemIndex = -1; // -1: no item selected

    bool operator==(const RadioGroupState&) const = default;
};

struct ButtonState {
    std::string Caption;
    bool Visible = true;
    bool Enabled = true;
    int Tag = 0;
    // How often the button went from enabled to disabled. A desktop moves the
    // focus off a button as it is disabled, even one that is enabled again
    // within the same event, so the window needs to know it happened.
    int Disablings = 0;

    bool operator==(const ButtonState&) const = default;
};

struct Controls {
    FormState Form1;
    LabelState Label1;
    LabelState Label2;
    RadioGroupState RadioGroup1;
    ButtonState Button1;
    ButtonState Button2;

    bool operator==(const Controls&) const = default;
};

// The controls with the properties they are created with.
Controls designControls();

} // namespace quiz
