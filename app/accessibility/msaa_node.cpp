#include "app/accessibility/msaa_node.h"

#include <algorithm>
#include <span>
#include <string>

namespace accessibility::msaa {

namespace {

constexpr std::array formChildren{Part::label1, Part::label2, Part::group, Part::button1,
                                  Part::button2};
constexpr std::array groupChildren{Part::answer1, Part::answer2, Part::answer3, Part::answer4};

std::span<const Part> childrenOf(Part part) {
    if (part == Part::form) {
        return formChildren;
    }
    if (part == Part::group) {
        return groupChildren;
    }
    return {};
}

bool isAnswer(Part part) {
    return part >= Part::answer1 && part <= Part::answer4;
}

bool isButton(Part part) {
    return part == Part::button1 || part == Part::button2;
}

Part parentOf(Part part) {
    return isAnswer(part) ? Part::group : Part::form;
}

int answerIndex(Part part) {
    return static_cast<int>(part) - static_cast<int>(Part::answer1);
}

LONG roleOf(Part part) {
    switch (part) {
    case Part::form:
        return ROLE_SYSTEM_CLIENT;
    case Part::label1:
    case Part::label2:
        return ROLE_SYSTEM_STATICTEXT;
    case Part::group:
        return ROLE_SYSTEM_GROUPING;
    case Part::button1:
    case Part::button2:
        return ROLE_SYSTEM_PUSHBUTTON;
    default:
        return ROLE_SYSTEM_RADIOBUTTON;
    }
}

// Windows writes a line break as CR LF.
std::string withWindowsBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

bool contains(const ControlState& control, long x, long y) {
    return control.showing && x >= control.x && y >= control.y && x < control.x + control.width &&
           y < control.y + control.height;
}

void setEmpty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

void setNumber(VARIANT* out, LONG value) {
    out->vt = VT_I4;
    out->lVal = value;
}

} // namespace

ComRef<Node> Node::create(std::shared_ptr<Link> link, Part part) {
    return ComRef<Node>(new Node(std::move(link), part));
}

LONG Node::eventId(Part part) {
    return part == Part::form ? CHILDID_SELF : -static_cast<LONG>(part);
}

// IUnknown

HRESULT Node::QueryInterface(REFIID type, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(type, IID_IUnknown) || IsEqualIID(type, IID_IDispatch) ||
        IsEqualIID(type, IID_IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Node::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG Node::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// IDispatch

HRESULT Node::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT Node::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT Node::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT Node::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// The tree

HRESULT Node::resolve(const VARIANT& child, Node*& found) {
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
    if (part_ == Part::form && id < 0 && -id < PartCount) {
        found = node(static_cast<Part>(-id));
        return S_OK;
    }
    const auto children = childrenOf(part_);
    if (id >= 1 && static_cast<std::size_t>(id) <= children.size()) {
        found = node(children[static_cast<std::size_t>(id - 1)]);
        return S_OK;
    }
    return E_INVALIDARG;
}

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
    if (part_ == Part::form) {
        // The window's own object, with its frame, as Windows gives it.
        return link_->ole.objectFromWindow(link_->window, static_cast<DWORD>(OBJID_WINDOW),
                                           IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    *parent = node(parentOf(part_));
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
    *count = static_cast<long>(childrenOf(part_).size());
    return S_OK;
}

HRESULT Node::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    if (found == this) {
        return E_INVALIDARG; // a part is not its own child
    }
    found->AddRef();
    *object = found;
    return S_OK;
}

// Texts

std::string Node::name(const FormState& state) const {
    const ControlState& control = stateOf(state, part_);
    if (part_ == Part::label1 || part_ == Part::label2) {
        return withWindowsBreaks(control.text);
    }
    return control.text;
}

std::string Node::description(const FormState& state) const {
    if (part_ == Part::form) {
        return withWindowsBreaks(arrivalText(state));
    }
    // The statement goes with each answer, so that it is heard with the
    // focused answer.
    if (isAnswer(part_) && state.group.showing && state.label1.showing) {
        return withWindowsBreaks(state.label1.text);
    }
    return {};
}

std::string Node::defaultAction(const FormState&) const {
    if (isAnswer(part_)) {
        return "Check";
    }
    return isButton(part_) ? "Press" : std::string();
}

HRESULT Node::text(const VARIANT& child, BSTR* out,
                   std::string (Node::*of)(const FormState&) const) {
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

HRESULT Node::get_accValue(VARIANT child, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    Node* found = nullptr;
    const HRESULT result = resolve(child, found);
    return result != S_OK ? result : DISP_E_MEMBERNOTFOUND;
}

HRESULT Node::get_accHelp(VARIANT child, BSTR* help) {
    return get_accValue(child, help);
}

HRESULT Node::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return get_accValue(child, shortcut);
}

HRESULT Node::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (topic != nullptr) {
        *topic = 0;
    }
    return get_accValue(child, file);
}

// Role, states, place

HRESULT Node::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    setEmpty(role);
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    setNumber(role, roleOf(found->part_));
    return S_OK;
}

LONG Node::stateBits(const FormState& state) const {
    const ControlState& control = stateOf(state, part_);
    LONG bits = 0;
    if (!control.showing) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (part_ == Part::form) {
        bits |= STATE_SYSTEM_FOCUSABLE;
        if (state.active && control.focused) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
    } else if (isAnswer(part_) || isButton(part_)) {
        if (!control.enabled) {
            bits |= STATE_SYSTEM_UNAVAILABLE;
        } else if (control.showing) {
            bits |= STATE_SYSTEM_FOCUSABLE;
        }
        if (state.active && control.focused) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
        if (control.checked) {
            bits |= STATE_SYSTEM_CHECKED;
        }
    } else if (part_ != Part::group) {
        bits |= STATE_SYSTEM_READONLY;
    }
    return bits;
}

HRESULT Node::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    setEmpty(state);
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
    }
    setNumber(state, found->stateBits(link_->form->state()));
    return S_OK;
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
    const FormState state = link_->form->state();
    const ControlState& control = stateOf(state, found->part_);
    *left = control.x;
    *top = control.y;
    *width = control.width;
    *height = control.height;
    return S_OK;
}

Node* Node::hit(const FormState& state, long x, long y) {
    if (!contains(stateOf(state, part_), x, y)) {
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
    const FormState state = link_->form->state();
    if (!state.active) {
        return S_FALSE;
    }
    if (stateOf(state, part_).focused) {
        setNumber(focused, CHILDID_SELF);
        return S_OK;
    }
    for (int index = 0; index < PartCount; ++index) {
        const auto part = static_cast<Part>(index);
        if (stateOf(state, part).focused && part != part_ &&
            (part_ == Part::form || parentOf(part) == part_)) {
            giveObject(node(part), focused);
            return S_OK;
        }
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
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
        const auto children = childrenOf(from->part_);
        if (!children.empty()) {
            to = node(direction == NAVDIR_FIRSTCHILD ? children.front() : children.back());
        }
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
        if (from->part_ != Part::form) {
            const auto siblings = childrenOf(parentOf(from->part_));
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
    AccessibleForm* form = link_->form;
    const Part part = found->part_;
    if (isAnswer(part)) {
        link_->later([form, part] { form->chooseAnswer(answerIndex(part)); });
        return S_OK;
    }
    if (isButton(part)) {
        link_->later([form, part] { form->clickButton(part == Part::button1 ? 1 : 2); });
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT Node::accSelect(long flags, VARIANT child) {
    Node* found = nullptr;
    if (const HRESULT result = resolve(child, found); result != S_OK) {
        return result;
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
