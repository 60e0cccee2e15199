// What a screen reader asks of an object beyond its texts: its role and
// states, where it lies, what is under a point, where the focus is, its
// neighbours, and its actions.
#include "app/accessibility/form_policy.h"
#include "app/accessibility/msaa_node.h"

#include <algorithm>
#include <optional>

namespace accessibility::msaa {

namespace {

// In Kind's order: form, text, group, answer, button.
constexpr RolesByKind<LONG> Roles{ROLE_SYSTEM_CLIENT, ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_GROUPING,
                                  ROLE_SYSTEM_RADIOBUTTON, ROLE_SYSTEM_PUSHBUTTON};

bool contains(const ControlState& control, long x, long y) {
    return control.showing && x >= control.x && y >= control.y && x < control.x + control.width &&
           y < control.y + control.height;
}

} // namespace

// Role, states, place

HRESULT Node::number(const VARIANT& child, VARIANT* out,
                     LONG (Node::*of)(const FormSnapshot&) const) {
    if (out == nullptr) {
        return E_POINTER;
    }
    setEmpty(out);
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    setNumber(out, (found->*of)(link_->form->state()));
    return S_OK;
}

LONG Node::role(const FormSnapshot&) const {
    return announces_ ? ROLE_SYSTEM_ALERT : roleOf(Roles, traitsOf(part_).kind);
}

HRESULT Node::get_accRole(VARIANT child, VARIANT* role) {
    return number(child, role, &Node::role);
}

// The form's states, as Windows' own controls report them:
// - FOCUSABLE only on a control that would take the focus now: Windows'
//   proxies drop it from a hidden or disabled one, which is UNAVAILABLE.
// - FOCUSED only while the window is active: Windows' proxies take it from
//   GetFocus, which an inactive window does not have.
// - A text is READONLY; nothing here is SELECTABLE.
LONG Node::stateBits(const FormSnapshot& state) const {
    if (announces_) {
        return STATE_SYSTEM_READONLY;
    }
    const PartStates part = statesOf(part_, stateOf(state, part_));
    const struct {
        bool on;
        LONG bit;
    } table[] = {
        {!part.showing, STATE_SYSTEM_INVISIBLE},
        {!part.enabled, STATE_SYSTEM_UNAVAILABLE},
        {part.takesFocus, STATE_SYSTEM_FOCUSABLE},
        {part.focused && state.active, STATE_SYSTEM_FOCUSED},
        {part.checked, STATE_SYSTEM_CHECKED},
        {part.readOnly, STATE_SYSTEM_READONLY},
    };
    LONG bits = 0;
    for (const auto& row : table) {
        bits |= row.on ? row.bit : 0;
    }
    return bits;
}

HRESULT Node::get_accState(VARIANT child, VARIANT* state) {
    return number(child, state, &Node::stateBits);
}

HRESULT Node::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    const FormSnapshot state = link_->form->state();
    const ControlState& control = stateOf(state, found->part_);
    *left = control.x;
    *top = control.y;
    *width = control.width;
    *height = control.height;
    return S_OK;
}

Node* Node::hit(const FormSnapshot& state, long x, long y) {
    if (announces_ || !contains(stateOf(state, part_), x, y)) {
        return nullptr;
    }
    for (const Part child : childrenOf(part_)) {
        if (Node* inside = node(child)->hit(state, x, y); inside != nullptr) {
            return inside;
        }
    }
    return this;
}

HRESULT Node::accHitTest(long x, long y, VARIANT* found) {
    if (found == nullptr) {
        return E_POINTER;
    }
    setEmpty(found);
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    Node* inside = hit(link_->form->state(), x, y);
    if (inside == nullptr) {
        return S_FALSE;
    }
    giveObject(inside, found);
    return S_OK;
}

HRESULT Node::get_accFocus(VARIANT* focused) {
    if (focused == nullptr) {
        return E_POINTER;
    }
    setEmpty(focused);
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    const std::optional<Part> focus = focusOf(link_->form->state());
    if (announces_) {
        return S_FALSE; // never focused
    }
    if (focus == part_) {
        setNumber(focused, CHILDID_SELF);
        return S_OK;
    }
    if (focus && (part_ == Part::form || traitsOf(*focus).parent == part_)) {
        giveObject(node(*focus), focused);
        return S_OK;
    }
    return S_FALSE;
}

HRESULT Node::get_accSelection(VARIANT* selected) {
    if (selected == nullptr) {
        return E_POINTER;
    }
    setEmpty(selected);
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Node::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    setEmpty(end);
    Node* from = nullptr;
    if (const HRESULT result = resolve(start, from); result != S_OK) {
        return result;
    }
    Node* to = nullptr;
    if (from->announces_) {
        return S_FALSE; // no children, no neighbours
    }
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        const auto children = childrenOf(from->part_);
        if (!children.empty()) {
            to = node(direction == NAVDIR_FIRSTCHILD ? children.front() : children.back());
        }
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        if (from->part_ != Part::form) {
            const auto siblings = childrenOf(traitsOf(from->part_).parent);
            const auto at = std::find(siblings.begin(), siblings.end(), from->part_);
            if (direction == NAVDIR_NEXT && at + 1 != siblings.end()) {
                to = node(*(at + 1));
            } else if (direction == NAVDIR_PREVIOUS && at != siblings.begin()) {
                to = node(*(at - 1));
            }
        }
    } else {
        return DISP_E_MEMBERNOTFOUND; // no moves by direction on screen
    }
    if (to == nullptr) {
        return S_FALSE;
    }
    giveObject(to, end);
    return S_OK;
}

// Actions

HRESULT Node::accDoDefaultAction(VARIANT child) {
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    if (found->announces_ || !traitsOf(found->part_).acts) {
        return DISP_E_MEMBERNOTFOUND;
    }
    AccessibleForm* form = link_->form;
    const Part part = found->part_;
    link_->later([form, part] { act(*form, part); });
    return S_OK;
}

HRESULT Node::accSelect(long flags, VARIANT child) {
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    if (found->announces_) {
        return DISP_E_MEMBERNOTFOUND; // it takes no focus
    }
    if ((flags & ~SELFLAG_TAKEFOCUS) != 0) {
        return E_INVALIDARG; // nothing here is selected apart from its focus
    }
    if ((flags & SELFLAG_TAKEFOCUS) != 0) {
        AccessibleForm* form = link_->form;
        const Part part = found->part_;
        link_->later([form, part] { form->focusOn(part); });
    }
    return S_OK;
}

HRESULT Node::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT Node::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace accessibility::msaa
