#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

// What the window tells a screen reader, and what a screen reader may do in
// it: the contract between the program and its optional screen-reader
// module, in plain C++ so that the program needs nothing of the module's
// libraries. Only plain data crosses it: the program carries its own C++
// runtime and the module the system's, so no object of either runtime (a
// string, a vector, an exception) may pass between them.
namespace accessibility {

// A text held in place, UTF-8, always ending in a NUL. The quiz's longest
// text is a few hundred bytes; a longer one is cut where a character starts.
inline constexpr std::size_t TextCapacity = 1024;
struct Text {
    char bytes[TextCapacity] = {};

    Text() = default;
    // From anything that reads as a string: a literal, a std::string, a view.
    template <std::convertible_to<std::string_view> Words> Text(const Words& words) noexcept {
        const std::string_view text(words);
        std::size_t size = text.size() < TextCapacity ? text.size() : TextCapacity - 1;
        while (size < text.size() && size > 0 &&
               (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) {
            --size; // text[size] continues a character: cut before its start
        }
        text.copy(bytes, size);
        bytes[size] = '\0';
    }
    const char* c_str() const noexcept { return bytes; }
    std::string_view view() const noexcept { return bytes; }
    bool empty() const noexcept { return bytes[0] == '\0'; }
    bool operator==(const Text& other) const noexcept { return view() == other.view(); }
};

// One control as the user sees it. Extents are in screen pixels.
struct ControlState {
    Text text; // caption or label; lines break at '\n'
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
    ControlState statement;
    ControlState questionNumber;
    ControlState group; // text: the group's caption
    std::array<ControlState, 4> answers;
    ControlState mainButton;
    ControlState exitButton;
};
static_assert(std::is_trivially_copyable_v<FormSnapshot> &&
              std::is_standard_layout_v<FormSnapshot>);

// The form's parts, in the order of the tree a screen reader is shown.
enum class Part {
    form,
    statement,
    questionNumber,
    group,
    answer1,
    answer2,
    answer3,
    answer4,
    mainButton,
    exitButton
};
inline constexpr int PartCount = 10;

inline const ControlState& stateOf(const FormSnapshot& state, Part part) {
    switch (part) {
    case Part::form:
        return state.window;
    case Part::statement:
        return state.statement;
    case Part::questionNumber:
        return state.questionNumber;
    case Part::group:
        return state.group;
    case Part::mainButton:
        return state.mainButton;
    case Part::exitButton:
        return state.exitButton;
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
// Nothing throws across: each call is noexcept.
class AccessibleForm {
  public:
    virtual ~AccessibleForm() = default;
    virtual FormSnapshot state() const noexcept = 0;
    // Where each character of a label's text is drawn, as the label draws
    // it: one box per character of its state's text, a line break's empty
    // at its line's end. None for a part that is no label, or not shown.
    // Writes at most capacity boxes and gives how many it wrote.
    virtual std::size_t characterBoxes(Part part, CharacterBox* boxes,
                                       std::size_t capacity) const noexcept = 0;
    // As a mouse click on the control does: nothing when it is disabled or hidden.
    virtual void clickButton(int number) noexcept = 0; // 1 or 2
    virtual void chooseAnswer(int item) noexcept = 0;  // 0 to 3
    // As a click on the control does for the focus; the form itself takes it
    // too. Nothing for a label, or a control hidden or disabled.
    virtual void focusOn(Part part) noexcept = 0;
};

// What both sides must have been built from: this contract's version and
// the size of every type that crosses it, with the part count. The program
// asks the module for the stamp it was built with and refuses a module
// whose stamp differs.
inline constexpr std::uint64_t InterfaceVersion = 3;
// Today's sizes, pinned: an edit to any type that crosses fails to build
// here until the version is raised and these sizes with it.
static_assert(sizeof(Text) == 1024 && sizeof(ControlState) == 1044 && sizeof(CharacterBox) == 16 &&
                  sizeof(FormSnapshot) == 10444 && PartCount == 10,
              "the contract changed: raise InterfaceVersion and pin the new sizes");
// FNV-1a over the version, each size and the part count, eight bytes each.
constexpr std::uint64_t stampOf(std::initializer_list<std::uint64_t> values) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint64_t value : values) {
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((value >> (8 * byte)) & 0xFF)) * 1099511628211ull;
        }
    }
    return hash;
}
inline constexpr std::uint64_t InterfaceStamp =
    stampOf({InterfaceVersion, sizeof(Text), sizeof(ControlState), sizeof(CharacterBox),
             sizeof(FormSnapshot), PartCount});
using StampFunction = std::uint64_t (*)();
inline constexpr const char* StampName = "lorventa_accessibility_stamp";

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
