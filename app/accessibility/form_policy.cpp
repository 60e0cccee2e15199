/*
 * Works out from snapshots of the form what a bridge has to tell, and keeps no state of its own.
 * Constant tables give each part its place and abilities; statesOf joins them with a control's
 * state, and focusOf finds the focus from that. arrivalText feeds both the form's description and
 * the announcement, so that the two can be compared and the text is not told twice. changesBetween
 * runs all of these on two snapshots and gathers the differences, while act goes the other way,
 * from a part to the form.
 */
#include "app/accessibility/form_policy.h"

namespace accessibility {

namespace {

// Each kind of part (what is not named is false), then the parts in Part's
// order.
constexpr PartTraits Frame{.parent = Part::form, .kind = Kind::form, .focusable = true};
constexpr PartTraits Text{.parent = Part::form, .kind = Kind::text};
constexpr PartTraits Group{.parent = Part::form, .kind = Kind::group};
constexpr PartTraits Answer{.parent = Part::group,
                            .kind = Kind::answer,
                            .focusable = true,
                            .checkable = true,
                            .acts = true};
constexpr PartTraits Button{
    .parent = Part::form, .kind = Kind::button, .focusable = true, .acts = true};
// Looked up by the part's number, so the order has to follow the enum. An entry left out at the
// end would still compile and read as a second form, the default of PartTraits.
constexpr std::array<PartTraits, PartCount> Traits{Frame,  Text,   Text,   Group,  Answer,
                                                   Answer, Answer, Answer, Button, Button};

// Has to agree with the parents in the traits: a part whose parent is the form stands here, except
// the form itself, which is its own parent.
constexpr std::array FormChildren{Part::statement, Part::questionNumber, Part::group,
                                  Part::mainButton, Part::exitButton};
constexpr std::array GroupChildren{Part::answer1, Part::answer2, Part::answer3, Part::answer4};

bool isControl(Kind kind) {
    return kind == Kind::answer || kind == Kind::button;
}

} // namespace

const PartTraits& traitsOf(Part part) {
    return Traits[static_cast<std::size_t>(part)];
}

std::span<const Part> childrenOf(Part part) {
    if (part == Part::form) {
        return FormChildren;
    }
    if (part == Part::group) {
        return GroupChildren;
    }
    return {};
}

// An enabled answer that is hidden is still focusable, but takesFocus is false. The focused flag
// ignores whether the window is active; focusOf adds that.
PartStates statesOf(Part part, const ControlState& control) {
    const PartTraits& traits = traitsOf(part);
    PartStates states;
    states.showing = control.showing;
    // The form is usable while it is there, shown or not yet.
    states.enabled = !isControl(traits.kind) || control.enabled;
    states.focusable = traits.focusable;
    states.takesFocus =
        traits.focusable && states.enabled && (control.showing || traits.kind == Kind::form);
    states.focused = traits.focusable && control.focused;
    states.checkable = traits.checkable;
    states.checked = traits.checkable && control.checked;
    states.readOnly = traits.kind == Kind::text;
    return states;
}

std::optional<Part> focusOf(const FormSnapshot& state) {
    if (!state.active) {
        return std::nullopt;
    }
    // Should two parts carry the flag, the first in AllParts wins.
    for (const Part part : AllParts) {
        if (statesOf(part, stateOf(state, part)).focused) {
            return part;
        }
    }
    return std::nullopt;
}

// Number "3" and statement "Stop here" give "3. Stop here". With no number showing, the statement
// stands alone, or the text is empty if it is hidden too.
std::string arrivalText(const FormSnapshot& state) {
    if (state.questionNumber.showing) {
        return std::string(state.questionNumber.text.view()) + ". " +
               std::string(state.statement.text.view());
    }
    return state.statement.showing ? std::string(state.statement.text.view()) : std::string();
}

std::string descriptionOf(const FormSnapshot& state, Part part) {
    switch (traitsOf(part).kind) {
    case Kind::form:
        return arrivalText(state);
    default:
        return {};
    }
}

std::optional<std::string> announcementOf(const FormSnapshot& state) {
    const std::optional<Part> focus = focusOf(state);
    std::string text = arrivalText(state);
    // On the form the description equals the text, so nothing is announced; on a button the
    // description is empty and the text goes out.
    if (!focus || descriptionOf(state, *focus) == text || text.empty()) {
        return std::nullopt;
    }
    return text;
}

void act(AccessibleForm& form, Part part) {
    switch (traitsOf(part).kind) {
    case Kind::answer:
        // Counts answers from 0, so answer3 gives 2; this needs the four answers to be consecutive
        // in Part.
        form.chooseAnswer(static_cast<int>(part) - static_cast<int>(Part::answer1));
        break;
    case Kind::button:
        form.clickButton(part == Part::mainButton ? 1 : 2);
        break;
    default:
        break;
    }
}

Changes changesBetween(const FormSnapshot& before, const FormSnapshot& now) {
    Changes changes;
    std::optional<Part> flagBefore;
    std::optional<Part> flagNow;
    for (const Part part : AllParts) {
        const PartStates was = statesOf(part, stateOf(before, part));
        const PartStates is = statesOf(part, stateOf(now, part));
        PartChange& change = changes.parts[static_cast<std::size_t>(part)];
        change.shown = was.showing != is.showing;
        change.text = stateOf(before, part).text != stateOf(now, part).text;
        change.enabled = was.enabled != is.enabled;
        change.checked = was.checked != is.checked;
        change.description = descriptionOf(before, part) != descriptionOf(now, part);
        if (was.focused && !flagBefore) {
            flagBefore = part;
        }
        if (is.focused && !flagNow) {
            flagNow = part;
        }
    }
    // With the flag on the same part in both snapshots, nothing is told as having lost it, even if
    // the window's activity changed.
    if (flagBefore != flagNow) {
        changes.focusLeft = flagBefore;
    }
    changes.activeChanged = before.active != now.active;
    const std::optional<Part> focus = focusOf(now);
    const bool news = arrivalText(before) != arrivalText(now);
    const std::optional<Part> focusWas = focusOf(before);
    // From answer1 to answer2 in an active window, answer2 is told for the first time. If the
    // window becomes active with answer1 focused, focusWas is empty and flagBefore is answer1, so
    // it is told again.
    if (focus && focus != focusWas) {
        changes.focusTold = focus;
        changes.focusToldAgain = flagBefore == focus;
        // The part the focus leaves is not told its new description: a
        // screen reader would read it there, on the part it still has, and
        // read the news again where the focus comes (keys handled in one
        // turn of the loop, on a busy machine).
        if (focusWas) {
            changes.parts[static_cast<std::size_t>(*focusWas)].description = false;
        }
    }
    // Text that changes while the window is inactive is not announced then, as there is no focus;
    // the window's return to active announces it.
    if (news || (changes.activeChanged && now.active)) {
        changes.announcement = announcementOf(now);
    }
    return changes;
}

} // namespace accessibility
