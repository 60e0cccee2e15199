#include "app/accessibility/form_policy.h"

namespace accessibility {

namespace {

constexpr std::array<PartTraits, PartCount> Traits{{
    {Part::form, Kind::form, true, false, false},
    {Part::form, Kind::text, false, false, false},  // label1
    {Part::form, Kind::text, false, false, false},  // label2
    {Part::form, Kind::group, false, false, false}, // group
    {Part::group, Kind::answer, true, true, true},  // answer1
    {Part::group, Kind::answer, true, true, true},  // answer2
    {Part::group, Kind::answer, true, true, true},  // answer3
    {Part::group, Kind::answer, true, true, true},  // answer4
    {Part::form, Kind::button, true, false, true},  // button1
    {Part::form, Kind::button, true, false, true},  // button2
}};

constexpr std::array FormChildren{Part::label1, Part::label2, Part::group, Part::button1,
                                  Part::button2};
constexpr std::array GroupChildren{Part::answer1, Part::answer2, Part::answer3, Part::answer4};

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

std::optional<Part> focusOf(const FormState& state) {
    if (!state.active) {
        return std::nullopt;
    }
    for (const Part part : AllParts) {
        if (stateOf(state, part).focused) {
            return part;
        }
    }
    return std::nullopt;
}

std::string arrivalText(const FormState& state) {
    if (state.label2.showing) {
        return state.label2.text + ". " + state.label1.text;
    }
    return state.label1.showing ? state.label1.text : std::string();
}

std::string descriptionOf(const FormState& state, Part part) {
    const bool statementShows = state.group.showing && state.label1.showing;
    switch (traitsOf(part).kind) {
    case Kind::form:
        return arrivalText(state);
    case Kind::answer:
        return statementShows ? state.label1.text : std::string();
    case Kind::button:
        return !state.group.showing && state.label1.showing ? state.label1.text : std::string();
    default:
        return {};
    }
}

void act(AccessibleForm& form, Part part) {
    switch (traitsOf(part).kind) {
    case Kind::answer:
        form.chooseAnswer(static_cast<int>(part) - static_cast<int>(Part::answer1));
        break;
    case Kind::button:
        form.clickButton(part == Part::button1 ? 1 : 2);
        break;
    default:
        break;
    }
}

Changes changesBetween(const FormState& before, const FormState& now) {
    Changes changes;
    for (const Part part : AllParts) {
        const ControlState& was = stateOf(before, part);
        const ControlState& is = stateOf(now, part);
        PartChange& change = changes.parts[static_cast<std::size_t>(part)];
        change.shown = was.showing != is.showing;
        change.text = was.text != is.text;
        change.enabled = was.enabled != is.enabled;
        change.checked = was.checked != is.checked;
        change.focused = was.focused != is.focused;
        change.description = descriptionOf(before, part) != descriptionOf(now, part);
    }
    changes.focus = focusOf(now);
    const bool news = arrivalText(before) != arrivalText(now);
    changes.tellFocus = changes.focus && (changes.focus != focusOf(before) || news);
    changes.activeChanged = before.active != now.active;
    return changes;
}

} // namespace accessibility
