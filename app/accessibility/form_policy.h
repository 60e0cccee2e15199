#pragma once

#include "app/accessible_form.h"

#include <array>
#include <optional>
#include <span>
#include <string>

// What a screen reader is told of the form, whichever bridge tells it: the
// parts as a tree, what each is and may do, what it says beside its name,
// where the focus is, and what changed between two looks at the form. Each
// bridge maps this to its platform's objects and events (COM on Windows,
// GObject on Linux) and decides nothing of it.
namespace accessibility {

enum class Kind { form, text, group, answer, button };

struct PartTraits {
    Part parent; // the form's own is the form
    Kind kind;
    bool focusable; // takes the keyboard focus while shown and enabled
    bool checkable;
    bool acts; // has one action, its click
};

const PartTraits& traitsOf(Part part);

// A part's children, in the order a screen reader walks them. The picture is
// decoration and the scroll area no control of its own: neither is a part.
std::span<const Part> childrenOf(Part part);

// Every part, the form first.
inline constexpr std::array<Part, PartCount> AllParts{
    Part::form,    Part::label1,  Part::label2,  Part::group,   Part::answer1,
    Part::answer2, Part::answer3, Part::answer4, Part::button1, Part::button2};

// Where the keyboard focus is, as a screen reader should hear it: nowhere
// while another window is active.
std::optional<Part> focusOf(const FormState& state);

// The text a user needs on arriving at the window: the statement with its
// number while one shows, else the text on screen (the intro, the verdict).
std::string arrivalText(const FormState& state);

// What a screen reader reads with a part beside its name: for the form, the
// arrival text; for each answer, the statement it answers; for the buttons
// on the intro and the verdict, the text on screen, which they answer as a
// dialog's buttons answer its message (a screen reader that reads the
// focused button but not the window on arrival says it then). Empty for
// the rest.
std::string descriptionOf(const FormState& state, Part part);

// A part's action, as a click on it does: an answer is chosen, a button
// clicked. Call from the program's loop, never inside a screen reader's
// call; nothing for a part without one.
void act(AccessibleForm& form, Part part);

// What changed between two looks at the form, part by part, in the order a
// bridge should tell it: the parts' own changes, then descriptions, then
// the focus, so that what is read with the focus is already new.
struct PartChange {
    bool shown = false; // showing changed
    bool text = false;
    bool enabled = false;
    bool checked = false;
    bool focused = false; // the part's own focused flag changed
    bool description = false;
};

struct Changes {
    std::array<PartChange, PartCount> parts;
    std::optional<Part> focus; // where the focus is now
    // The focus moved, or stayed where it was while the arrival text
    // changed (an advance that left it on the form, or on an answer a
    // screen reader chose): either way it is told again, so that the new
    // statement or verdict, in its description, is read.
    bool tellFocus = false;
    bool activeChanged = false;

    const PartChange& operator[](Part part) const { return parts[static_cast<std::size_t>(part)]; }
};

Changes changesBetween(const FormState& before, const FormState& now);

} // namespace accessibility
