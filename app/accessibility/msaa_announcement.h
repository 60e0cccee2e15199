#pragma once

#include "app/accessibility/msaa_node.h"

#include <string>

namespace accessibility::msaa {

// What the window announces, as Active Accessibility says it: an alert
// object whose name is the text, told by EVENT_SYSTEM_ALERT (NVDA and JAWS
// read an alert's name as it comes, and ignore the event from any other
// role). It is no child of the form, so nobody walking the tree meets it;
// the form gives it by its event id, as the event names it.
class Announcement final : public AccessibleBase {
  public:
    static ComRef<Announcement> create(std::shared_ptr<Link> link);

    // Says the text: it becomes the alert's name, and the event follows.
    void say(const std::string& text);

    // IAccessible: a name, a role, a place; nothing to do.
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
    explicit Announcement(std::shared_ptr<Link> link) : link_(std::move(link)) {}
    ~Announcement() override = default;
    // S_OK for a call about the alert itself; the error to give otherwise.
    HRESULT check(const VARIANT& child) const;

    std::shared_ptr<Link> link_;
    std::string text_;
};

} // namespace accessibility::msaa
