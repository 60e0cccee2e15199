#pragma once

#include "app/accessible_form.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

// What a screen reader is told of the form, whichever bridge tells it: the
// parts as a tree, what each is, says and may do, its states, where the
// focus is, and what is told when the form changes (whose focus, and what
// the window announces on its own). Each bridge maps this to its platform's
// objects and events (COM on Windows, GObject on Linux); what it adds is
// its platform's convention only, written in one table in that bridge.
namespace accessibility {

enum class Kind { form, text, group, answer, button };
inline constexpr std::size_t KindCount = 5;

// A bridge's platform role for each kind of part, listed in Kind's order.
template <typename Role> using RolesByKind = std::array<Role, KindCount>;

template <typename Role> constexpr Role roleOf(const RolesByKind<Role>& roles, Kind kind) {
    return roles[static_cast<std::size_t>(kind)];
}

struct PartTraits {
    Part parent = Part::form; // the form's own is the form
    Kind kind = Kind::form;
    bool focusable = false; // a control that takes the keyboard focus
    bool checkable = false;
    bool acts = false; // has one action, its click
};

const PartTraits& traitsOf(Part part);

// A part's children, in the order a screen reader walks them. The picture is
// decoration and the scroll area no control of its own: neither is a part.
std::span<const Part> childrenOf(Part part);

// Every part, the form first.
inline constexpr std::array<Part, PartCount> AllParts{
    Part::form,    Part::statement, Part::questionNumber, Part::group,      Part::answer1,
    Part::answer2, Part::answer3,   Part::answer4,        Part::mainButton, Part::exitButton};

// A part's states, from its control's.
struct PartStates {
    bool showing = false;
    bool enabled = false;    // false only for a control that cannot be used now
    bool focusable = false;  // a control that takes the focus, whatever its state
    bool takesFocus = false; // ... and would now: it is shown and enabled
    bool focused = false;    // it has the form's focus, active window or not
    bool checkable = false;
    bool checked = false;
    bool readOnly = false; // a text
};

PartStates statesOf(Part part, const ControlState& control);

// Where the keyboard focus is, as a screen reader should hear it: nowhere
// while another window is active.
std::optional<Part> focusOf(const FormSnapshot& state);

// The text a user needs on arriving at the window: the statement with its
// number while one shows, else the text on screen (the intro, the verdict).
std::string arrivalText(const FormSnapshot& state);

// What a screen reader reads with a part beside its name: for the form, the
// arrival text. Empty for the rest: a button is read by its name and role
// alone, on every Tab, and an answer by its name, state and place, so that
// moving among the answers does not read the statement again (it is read
// with the form, and stays on screen in the labels for a review).
std::string descriptionOf(const FormSnapshot& state, Part part);

// What the window says on its own as the user arrives (it becomes active)
// or its arrival text changes: the arrival text, unless the focus carries
// it in its description (the form), which screen readers read with the
// focus and again when it changes. A button's and an answer's carry
// nothing, so with the focus on a button (Старт as the window opens), or
// kept on an answer through a screen reader's own click of Далее, the text
// is announced. Nothing while another window is active.
std::optional<std::string> announcementOf(const FormSnapshot& state);

// A part's action, as a click on it does: an answer is chosen, a button
// clicked. Call from the program's loop, never inside a screen reader's
// call; nothing for a part without one.
void act(AccessibleForm& form, Part part);

// What changed between two looks at the form, in the order a bridge tells
// it: the parts' own changes, then descriptions, then the focus, then the
// announcement, so that what is read with the focus is already new.
struct PartChange {
    bool shown = false; // showing changed
    bool text = false;
    bool enabled = false;
    bool checked = false;
    bool description = false;
};

struct Changes {
    std::array<PartChange, PartCount> parts;
    bool activeChanged = false;
    // The part whose focus flag went: told first, as having lost it.
    std::optional<Part> focusLeft;
    // The part told as having the focus: it took it, or the window became
    // active with it. A focus kept through an advance is not told again:
    // on the form the news is in its description's change, which screen
    // readers read on the focus; on an answer a screen reader chose, in the
    // announcement. A part the focus leaves is told no change of its
    // description.
    std::optional<Part> focusTold;
    // The told part had the focus flag already (the window became active):
    // a bridge that tells the focus as a state turns it off and on again.
    bool focusToldAgain = false;
    // Told after the focus, once.
    std::optional<std::string> announcement;

    const PartChange& operator[](Part part) const { return parts[static_cast<std::size_t>(part)]; }
};

Changes changesBetween(const FormSnapshot& before, const FormSnapshot& now);

} // namespace accessibility
