#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What the window tells a screen reader, and what a screen reader may do in
// it: the contract between the program and its optional screen-reader
// module, in plain C++ so that the program needs nothing of the module's
// libraries.
namespace accessibility {

// One control as the user sees it. Extents are in screen pixels.
struct ControlState {
    std::string text; // caption or label; lines break at '\n'
    bool showing = false;
    bool enabled = false;
    bool checked = false;
    bool focused = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where one character of a text is drawn, in screen pixels.
struct CharacterBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One look at the form: its controls as a screen reader is told them.
struct FormSnapshot {
    ControlState window; // text: the title; focused: the form itself has the focus
    bool active = false; // the window has the keyboard focus of the desktop
    ControlState label1;
    ControlState label2;
    ControlState group; // text: the group's caption
    std::array<ControlState, 4> answers;
    ControlState button1;
    ControlState button2;
};

// The form's parts, in the order of the tree a screen reader is shown.
enum class Part {
    form,
    label1,
    label2,
    group,
    answer1,
    answer2,
    answer3,
    answer4,
    button1,
    button2
};
inline constexpr int PartCount = 10;

inline const ControlState& stateOf(const FormSnapshot& state, Part part) {
    switch (part) {
    case Part::form:
        return state.window;
    case Part::label1:
        return state.label1;
    case Part::label2:
        return state.label2;
    case Part::group:
        return state.group;
    case Part::button1:
        return state.button1;
    case Part::button2:
        return state.button2;
    default:
        return state
            .answers[static_cast<std::size_t>(part) - static_cast<std::size_t>(Part::answer1)];
    }
}

inline ControlState& stateOf(FormSnapshot& state, Part part) {
    return const_cast<ControlState&>(stateOf(std::as_const(state), part));
}

// The window, as the module sees it. Calls come from the FLTK thread. The
// AT-SPI module reads the state once per turn of FLTK's loop; the Windows
// server reads it inside a screen reader's call too, which Windows delivers
// on that thread. Actions are asked for from the loop, never inside a call.
class AccessibleForm {
  public:
    virtual ~AccessibleForm() = default;
    virtual FormSnapshot state() const = 0;
    // Where each character of a label's text is drawn, as the label draws
    // it: one box per character of its state's text, a line break's empty
    // at its line's end. None for a part that is no label, or not shown.
    virtual std::vector<CharacterBox> characterBoxes(Part part) const = 0;
    // As a mouse click on the control does: nothing when it is disabled or hidden.
    virtual void clickButton(int number) = 0; // 1 or 2
    virtual void chooseAnswer(int item) = 0;  // 0 to 3
    // As a click on the control does for the focus; the form itself takes it
    // too. Nothing for a label, or a control hidden or disabled.
    virtual void focusOn(Part part) = 0;
};

// The module's entry points, looked up by these names once it is loaded.
// start: gives a handle for stop, or null when the module cannot serve.
// busAddress: the accessibility bus where the program found one announced,
// else empty (the module then asks the session bus).
using StartFunction = void* (*)(AccessibleForm* form, const char* busAddress);
using StopFunction = void (*)(void* handle);
inline constexpr const char* StartName = "lorventa_accessibility_start";
inline constexpr const char* StopName = "lorventa_accessibility_stop";

// The status watch, a small module of its own: whether the desktop has
// assistive technologies on, as the session bus says (org.a11y.Status:
// IsEnabled or ScreenReaderEnabled on org.a11y.Bus), now or later. watch:
// gives a handle for unwatch and a descriptor that becomes readable once the
// status is on, or null.
using WatchFunction = void* (*)(int* readable);
using UnwatchFunction = void (*)(void* handle);
inline constexpr const char* WatchName = "lorventa_status_watch";
inline constexpr const char* UnwatchName = "lorventa_status_unwatch";

} // namespace accessibility
