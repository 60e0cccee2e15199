#pragma once

#include "app/accessibility/ole_calls.h"
#include "app/accessible_form.h"

// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace accessibility::msaa {

class Node;

// What every object of the tree shares with the server. A screen reader may
// hold objects after the window is gone: form is null then, and every call
// answers CO_E_OBJNOTCONNECTED.
struct Link {
    AccessibleForm* form = nullptr;
    HWND window = nullptr;
    OleCalls ole;
    std::array<Node*, PartCount> nodes{}; // the tree, kept alive by the server
    Node* announcement = nullptr;         // what the window announces, too
    // Runs an action asked for by a screen reader later, from the loop.
    std::function<void(std::function<void()>)> later;
};

// The event id of what the window announces: no part's.
inline constexpr LONG AnnouncementId = -PartCount;

// Windows writes a line break as CR LF.
inline std::string withWindowsBreaks(const std::string& text) {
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

// A VARIANT as the calls give one back: empty, or a number.
inline void setEmpty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

inline void setNumber(VARIANT* out, LONG value) {
    out->vt = VT_I4;
    out->lVal = value;
}

// Owns one reference to a COM object.
template <typename Object> class ComRef {
  public:
    ComRef() = default;
    explicit ComRef(Object* adopted) : object_(adopted) {}
    ~ComRef() { reset(); }
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef&& other) noexcept {
        if (this != &other) {
            reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Object* get() const { return object_; }
    Object* operator->() const { return object_; }
    void reset() {
        if (object_ != nullptr) {
            std::exchange(object_, nullptr)->Release();
        }
    }

  private:
    Object* object_ = nullptr;
};

// What every Active Accessibility object of ours has beside IAccessible:
// COM's reference count and interfaces, and an IDispatch with no type
// library (screen readers call IAccessible directly).
class AccessibleBase : public IAccessible {
  public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID type, void** object) final;
    ULONG STDMETHODCALLTYPE AddRef() final;
    ULONG STDMETHODCALLTYPE Release() final;

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) final;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) final;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) final;

  protected:
    AccessibleBase() = default;
    virtual ~AccessibleBase() = default;

  private:
    LONG references_ = 1;
};

// One part of the form as an Active Accessibility object: the client area
// (the form), a label, the answer group, an answer or a button. Children are
// objects of their own, reached by their position under their parent; the
// form also gives any part by its event id, as events name them.
//
// One more object says what the window announces: an alert whose name is
// the text, told by EVENT_SYSTEM_ALERT (NVDA and JAWS read an alert's name
// as it comes, and ignore the event from any other role). It lies where the
// form does, has no children, states, actions or moves, and is no child of
// the form, so nobody walking the tree meets it; the form gives it by its
// event id, as the event names it.
class Node final : public AccessibleBase {
  public:
    static ComRef<Node> create(std::shared_ptr<Link> link, Part part);
    static ComRef<Node> createAnnouncement(std::shared_ptr<Link> link);

    // The announcement says the text: it becomes its name, and the event
    // follows.
    void say(const std::string& text);

    // The child id that WinEvents give for this part, relative to the form.
    static LONG eventId(Part part);

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* found) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  private:
    Node(std::shared_ptr<Link> link, Part part, bool announces)
        : link_(std::move(link)), part_(part), announces_(announces) {}
    ~Node() override = default;

    // The part a call is about: this one (CHILDID_SELF), a child by its
    // position, or, asked of the form, any part by its event id.
    HRESULT resolve(const VARIANT& child, Node*& node);
    Node* node(Part part) const { return link_->nodes[static_cast<std::size_t>(part)]; }
    HRESULT text(const VARIANT& child, BSTR* out,
                 std::string (Node::*of)(const FormSnapshot&) const);
    std::string name(const FormSnapshot& state) const;
    std::string description(const FormSnapshot& state) const;
    std::string defaultAction(const FormSnapshot& state) const;
    // A number of the part a call is about (its role, its states).
    HRESULT number(const VARIANT& child, VARIANT* out, LONG (Node::*of)(const FormSnapshot&) const);
    LONG role(const FormSnapshot& state) const;
    LONG stateBits(const FormSnapshot& state) const;
    Node* hit(const FormSnapshot& state, long x, long y);
    void giveObject(Node* node, VARIANT* out);

    std::shared_ptr<Link> link_;
    Part part_;      // the announcement's is the form's: it lies where the form does
    bool announces_; // this is the announcement
    std::string said_;
};

} // namespace accessibility::msaa
