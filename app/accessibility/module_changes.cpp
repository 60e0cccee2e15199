// What changed in the form, told as ATK signals in the policy's order.
#include "app/accessibility/module.h"

#include "app/accessibility/form_policy.h"

namespace a11y {

using accessibility::ControlState;
using accessibility::FormState;
using accessibility::Part;

void Module::update() {
    FormState now = form_.state();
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

void Module::reportText(Node& n, const std::string& text) {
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
// descriptions, then the focus.
void Module::tell(const FormState& now) {
    const auto changes = accessibility::changesBetween(*last_, now);
    for (const Part part : accessibility::AllParts) {
        Node& n = node(part);
        const ControlState& is = accessibility::stateOf(now, part);
        const accessibility::PartChange& change = changes[part];
        n.state.x = is.x;
        n.state.y = is.y;
        n.state.width = is.width;
        n.state.height = is.height;
        if (change.text) {
            reportText(n, is.text);
        }
        auto notify = [&](bool& field, bool value, bool changed,
                          std::initializer_list<AtkStateType> states) {
            field = value;
            if (changed) {
                for (const AtkStateType state : states) {
                    atk_object_notify_state_change(n.object, state, value);
                }
            }
        };
        notify(n.state.showing, is.showing, change.shown, {ATK_STATE_VISIBLE, ATK_STATE_SHOWING});
        notify(n.state.enabled, is.enabled, change.enabled,
               {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE});
        notify(n.state.checked, is.checked, change.checked, {ATK_STATE_CHECKED});
    }
    for (const Part part : accessibility::AllParts) {
        if (changes[part].description) {
            atk_object_set_description(node(part).object,
                                       accessibility::descriptionOf(now, part).c_str());
        }
    }
    // The focus: the part that lost it first, then the one that has it.
    for (const bool gained : {false, true}) {
        for (const Part part : accessibility::AllParts) {
            Node& n = node(part);
            const bool focused = accessibility::stateOf(now, part).focused;
            if (changes[part].focused && focused == gained) {
                n.state.focused = focused;
                atk_object_notify_state_change(n.object, ATK_STATE_FOCUSED, focused);
            }
        }
    }
    if (changes.tellFocus && !changes.activeChanged && changes.focus &&
        !changes[*changes.focus].focused) {
        // The focus stayed where it was: it is said again, for the news.
        AtkObject* object = node(*changes.focus).object;
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, FALSE);
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    }
    Node& frame = node(Part::form);
    frame.active = now.active;
    if (changes.activeChanged) {
        atk_object_notify_state_change(frame.object, ATK_STATE_ACTIVE, now.active);
        if (now.active) {
            // A screen reader ignores focus in an inactive window, and the
            // window took its focus before it was shown: say it again.
            announceWindow();
        } else {
            g_signal_emit_by_name(frame.object, "deactivate");
        }
    }
}

} // namespace a11y
