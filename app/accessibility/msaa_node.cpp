// The Active Accessibility objects: COM's plumbing, the tree, and the
// texts; their roles, states, places and actions are in msaa_node_places.cpp.
#include "app/accessibility/msaa_node.h"

#include "app/accessibility/form_policy.h"

#include <string>

namespace accessibility::msaa {

// A new object starts with one reference, which the ComRef adopts without an AddRef of its own.
ComRef<Node> Node::create(std::shared_ptr<Link> link, Part part) {
    return ComRef<Node>(new Node(std::move(link), part, false));
}

// It carries Part::form so that lookups by part land on the form; the flag alone tells it from the
// form's own node, so methods must test announces_ before they trust part_.
ComRef<Node> Node::createAnnouncement(std::shared_ptr<Link> link) {
    return ComRef<Node>(new Node(std::move(link), Part::form, true));
}

// The text is stored before the event goes out, so a listener that asks for the name at once gets
// the new one. The event's child id leads back here through the form's get_accChild.
void Node::say(const std::string& text) {
    said_ = text;
    NotifyWinEvent(EVENT_SYSTEM_ALERT, link_->window, OBJID_CLIENT, AnnouncementId);
}

// Negated so that event ids never meet child positions, which count from 1: a part whose value is
// 3 gives -3, and resolve turns it back into 3.
LONG Node::eventId(Part part) {
    return part == Part::form ? CHILDID_SELF : -static_cast<LONG>(part);
}

// IUnknown

HRESULT AccessibleBase::QueryInterface(REFIID type, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // One pointer serves all three, as IAccessible derives from IDispatch and that from IUnknown.
    if (IsEqualIID(type, IID_IUnknown) || IsEqualIID(type, IID_IDispatch) ||
        IsEqualIID(type, IID_IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleBase::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

// The result comes from the decrement itself, since references_ is gone once the object has
// deleted itself.
ULONG AccessibleBase::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// IDispatch

HRESULT AccessibleBase::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT AccessibleBase::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT AccessibleBase::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT AccessibleBase::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
    return E_NOTIMPL;
}

// The tree

HRESULT Node::resolve(const VARIANT& child, Node*& found) {
    // Callers rely on this check: after S_OK they use link_->form without testing it again.
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    if (child.vt != VT_I4) {
        return E_INVALIDARG;
    }
    const LONG id = child.lVal;
    if (id == CHILDID_SELF) {
        found = this;
        return S_OK;
    }
    // Must come before the lookups below: its part_ is the form's, whose ids it would otherwise
    // accept.
    if (announces_) {
        return E_INVALIDARG; // no children
    }
    // Compared before negating: -id overflows for the least LONG.
    if (part_ == Part::form && id < 0 && id > -PartCount) {
        // Both bounds are exclusive. Were PartCount 12, -11 would name a part, while -12, the
        // announcement's id, would fall through and be refused; get_accChild answers that one
        // itself.
        found = node(static_cast<Part>(-id));
        return S_OK;
    }
    // Positions count from 1: of three children, id 2 gives children[1] and id 4 is refused.
    const auto children = childrenOf(part_);
    if (id >= 1 && static_cast<std::size_t>(id) <= children.size()) {
        found = node(children[static_cast<std::size_t>(id - 1)]);
        return S_OK;
    }
    return E_INVALIDARG;
}

// The object asked is given as the number CHILDID_SELF, with no reference; another comes as a
// pointer with a reference that the caller must release.
void Node::giveObject(Node* given, VARIANT* out) {
    if (given == this) {
        setNumber(out, CHILDID_SELF);
        return;
    }
    given->AddRef();
    out->vt = VT_DISPATCH;
    out->pdispVal = given;
}

HRESULT Node::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // Asked before the form's case, which part_ would match for the announcement too.
    if (announces_) {
        *parent = node(Part::form);
        (*parent)->AddRef();
        return S_OK;
    }
    if (part_ == Part::form) {
        // The window's own object, with its frame, as Windows gives it.
        return link_->ole.objectFromWindow(link_->window, static_cast<DWORD>(OBJID_WINDOW),
                                           IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    *parent = node(traitsOf(part_).parent);
    (*parent)->AddRef();
    return S_OK;
}

HRESULT Node::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    *count = announces_ ? 0 : static_cast<long>(childrenOf(part_).size());
    return S_OK;
}

HRESULT Node::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // Taken before resolve, which refuses this id.
    if (part_ == Part::form && !announces_ && link_->announcement != nullptr && child.vt == VT_I4 &&
        child.lVal == AnnouncementId) {
        link_->announcement->AddRef(); // as its event names it
        *object = link_->announcement;
        return S_OK;
    }
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    // CHILDID_SELF, for one, resolves to the object itself.
    if (found == this) {
        return E_INVALIDARG; // a part is not its own child
    }
    found->AddRef();
    *object = found;
    return S_OK;
}

// Texts

std::string Node::name(const FormSnapshot& state) const {
    if (announces_) {
        return withWindowsBreaks(said_);
    }
    const ControlState& control = stateOf(state, part_);
    // Only static texts have their breaks converted, so "a\nb" is given as "a\r\nb"; other kinds
    // give their text as it stands.
    if (traitsOf(part_).kind == Kind::text) {
        return withWindowsBreaks(std::string(control.text.view()));
    }
    return std::string(control.text.view());
}

// Without the test the announcement would repeat the form's description.
std::string Node::description(const FormSnapshot& state) const {
    return announces_ ? std::string() : withWindowsBreaks(descriptionOf(state, part_));
}

// The names Windows' own controls give their actions.
std::string Node::defaultAction(const FormSnapshot&) const {
    switch (traitsOf(part_).kind) {
    case Kind::answer:
        return "Check";
    case Kind::button:
        return "Press";
    default:
        return {};
    }
}

// The getter runs on the part that child names, not on this one: the form asked for child 2 gives
// that child's text. An empty text answers S_FALSE and leaves the output null.
HRESULT Node::text(const VARIANT& child, BSTR* out,
                   std::string (Node::*of)(const FormSnapshot&) const) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    const std::string value = (found->*of)(link_->form->state());
    if (value.empty()) {
        return S_FALSE;
    }
    *out = link_->ole.string(value);
    // Empty texts have already returned, so null here means that the string could not be made.
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Node::get_accName(VARIANT child, BSTR* name) {
    return text(child, name, &Node::name);
}

HRESULT Node::get_accDescription(VARIANT child, BSTR* description) {
    return text(child, description, &Node::description);
}

HRESULT Node::get_accDefaultAction(VARIANT child, BSTR* action) {
    return text(child, action, &Node::defaultAction);
}

// No part has a value, yet child is resolved first, so that a bad id or a closed window gets its
// own error. A null output is let through, unlike in text().
HRESULT Node::get_accValue(VARIANT child, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    Node* found = nullptr;
    const HRESULT result = resolve(child, found);
    return result != S_OK ? result : DISP_E_MEMBERNOTFOUND;
}

// Help and shortcuts are lacking in the same way, so they share that answer and its clearing of
// the output.
HRESULT Node::get_accHelp(VARIANT child, BSTR* help) {
    return get_accValue(child, help);
}

HRESULT Node::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return get_accValue(child, shortcut);
}

// The topic is cleared here because get_accValue clears only the string.
HRESULT Node::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (topic != nullptr) {
        *topic = 0;
    }
    return get_accValue(child, file);
}

} // namespace accessibility::msaa
