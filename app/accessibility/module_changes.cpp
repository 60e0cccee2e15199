// What changed in the form, told as ATK signals in the policy's order.
#include "app/accessibility/module.h"

#include "app/accessibility/form_policy.h"

namespace accessibility::atspi {

using accessibility::ControlState;
using accessibility::FormSnapshot;
using accessibility::Part;

void Module::update() {
    FormSnapshot now = form_.state();
    holdFocusOnTheForm(now);
    if (!last_) {
        // The first look: the tree as it is, with nothing to announce.
        for (const Part part : accessibility::AllParts) {
            Node& n = node(part);
            n.state = accessibility::stateOf(now, part);
            atk_object_set_name(n.object, n.state.text.c_str());
            atk_object_set_description(n.object, accessibility::descriptionOf(now, part).c_str());
        }
        node(Part::form).active = now.active;
    } else {
        tell(now);
    }
    last_ = std::move(now);
}

void Module::reportText(Node& n, const accessibility::Text& text) {
    if (n.role == ATK_ROLE_LABEL) {
        const auto oldLength = static_cast<gint>(g_utf8_strlen(n.state.text.c_str(), -1));
        const auto newLength = static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
        n.state.text = text;
        g_signal_emit_by_name(n.object, "text-changed::delete", 0, oldLength);
        g_signal_emit_by_name(n.object, "text-changed::insert", 0, newLength);
    } else {
        n.state.text = text;
    }
    atk_object_set_name(n.object, text.c_str());
}

// What changed, in the policy's order: the parts' own changes, then the
// descriptions, then the focus, then what the window announces. AT-SPI's
// conventions, as GTK keeps them:
// - the focus is a state: the part that lost it is told first, and a focus
//   told again is turned off and on;
// - the window's activation is told before the focus in it, as "activate";
// - a label's new text is told as deleted and inserted (Orca reads it so).
void Module::tell(const FormSnapshot& now) {
    const auto changes = accessibility::changesBetween(*last_, now);
    for (const Part part : accessibility::AllParts) {
        Node& n = node(part);
        const ControlState& is = accessibility::stateOf(now, part);
        const accessibility::PartChange& change = changes[part];
        if (change.text) {
            reportText(n, is.text);
        }
        const bool focused = n.state.focused; // told with the focus, below
        n.state = is;
        n.state.focused = focused;
        const accessibility::PartStates states = accessibility::statesOf(part, is);
        const struct {
            bool changed;
            bool value;
            AtkStateType state;
            AtkStateType with;
        } told[] = {
            {change.shown, states.showing, ATK_STATE_VISIBLE, ATK_STATE_SHOWING},
            {change.enabled, states.enabled, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE},
            {change.checked, states.checked, ATK_STATE_CHECKED, ATK_STATE_INVALID},
        };
        for (const auto& row : told) {
            if (row.changed) {
                atk_object_notify_state_change(n.object, row.state, row.value);
                if (row.with != ATK_STATE_INVALID) {
                    atk_object_notify_state_change(n.object, row.with, row.value);
                }
            }
        }
    }
    for (const Part part : accessibility::AllParts) {
        if (changes[part].description) {
            atk_object_set_description(node(part).object,
                                       accessibility::descriptionOf(now, part).c_str());
        }
    }
    if (changes.focusLeft) {
        Node& left = node(*changes.focusLeft);
        left.state.focused = false;
        atk_object_notify_state_change(left.object, ATK_STATE_FOCUSED, FALSE);
    }
    for (const Part part : accessibility::AllParts) {
        node(part).state.focused = accessibility::stateOf(now, part).focused;
    }
    Node& frame = node(Part::form);
    frame.active = now.active;
    if (changes.activeChanged) {
        atk_object_notify_state_change(frame.object, ATK_STATE_ACTIVE, now.active);
        g_signal_emit_by_name(frame.object, now.active ? "activate" : "deactivate");
    }
    if (changes.focusTold) {
        AtkObject* object = node(*changes.focusTold).object;
        if (changes.focusToldAgain) {
            atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
        }
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    }
    // Until the bridge listens, nothing would be heard: announceWindow
    // says what the window announces then, once.
    if (changes.announcement && windowAnnounced_) {
        announce(*changes.announcement);
    }
}

// ATK's announcement (ATK 2.46 and later): a screen reader that listens for
// it speaks the text as it comes (Orca 48); one that does not (Orca 43)
// hears the window's description on arrival instead.
void Module::announce(const std::string& text) {
    if (g_signal_lookup("announcement", ATK_TYPE_OBJECT) != 0) {
        g_signal_emit_by_name(node(Part::form).object, "announcement", text.c_str());
    }
}

} // namespace accessibility::atspi
