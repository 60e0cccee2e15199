/*
 * Answers Active Accessibility calls for a single alert object whose name is the last text given
 * to say. Saying a text stores it and raises an event; a client that follows the event to this
 * object then reads its name, role, state and place through the getters. The Link shared with the
 * form's tree supplies the form, the window and the string maker. Once its form pointer is null,
 * the getters answer CO_E_OBJNOTCONNECTED instead of reading the form.
 */
#include "app/accessibility/msaa_announcement.h"

namespace accessibility::msaa {

// The new object starts with a count of one, which the ComRef adopts, so no AddRef is needed here.
ComRef<Announcement> Announcement::create(std::shared_ptr<Link> link) {
    return ComRef<Announcement>(new Announcement(std::move(link)));
}

// The text is stored before the event goes out, because a listener may ask for the name as soon as
// it hears of it.
void Announcement::say(const std::string& text) {
    text_ = text;
    NotifyWinEvent(EVENT_SYSTEM_ALERT, link_->window, OBJID_CLIENT, AnnouncementId);
}

// A lost form is reported ahead of a bad child id. With no children, the only id accepted is
// CHILDID_SELF in a VT_I4; id 1, for example, gives E_INVALIDARG.
HRESULT Announcement::check(const VARIANT& child) const {
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF ? S_OK : E_INVALIDARG;
}

// IAccessible

HRESULT Announcement::get_accParent(IDispatch** parent) {
    // The parent is the form's node, though the form does not count this object among its
    // children. The reference added is the caller's to release.
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (link_->form == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    *parent = link_->nodes[static_cast<std::size_t>(Part::form)];
    (*parent)->AddRef();
    return S_OK;
}

HRESULT Announcement::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : S_OK;
}

// The child argument is ignored, since no id can name a child here, not even CHILDID_SELF.
HRESULT Announcement::get_accChild(VARIANT, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
}

// An empty text gets no S_FALSE here, unlike in Node::text; only a null string from the maker
// counts as a failure.
HRESULT Announcement::get_accName(VARIANT child, BSTR* name) {
    if (name == nullptr) {
        return E_POINTER;
    }
    *name = nullptr;
    if (const HRESULT result = check(child); result != S_OK) {
        return result;
    }
    *name = link_->ole.string(withWindowsBreaks(text_));
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT Announcement::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    setEmpty(role);
    const HRESULT result = check(child);
    if (result == S_OK) {
        setNumber(role, ROLE_SYSTEM_ALERT);
    }
    return result;
}

HRESULT Announcement::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    setEmpty(state);
    const HRESULT result = check(child);
    if (result == S_OK) {
        setNumber(state, STATE_SYSTEM_READONLY);
    }
    return result;
}

HRESULT Announcement::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    if (const HRESULT result = check(child); result != S_OK) {
        return result;
    }
    // The alert has no rectangle of its own, so it reports the window's, read afresh on each call.
    const ControlState form = link_->form->state().window; // where the text shows
    *left = form.x;
    *top = form.y;
    *width = form.width;
    *height = form.height;
    return S_OK;
}

// The rest: an alert has no value, description, action, focus or moves.
HRESULT Announcement::get_accValue(VARIANT child, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    // The check comes first so that a lost form or a bad child id is told apart from a property
    // the alert does not have. The string getters below share this answer, and a null out pointer
    // is tolerated.
    const HRESULT result = check(child);
    return result != S_OK ? result : DISP_E_MEMBERNOTFOUND;
}

HRESULT Announcement::get_accDescription(VARIANT child, BSTR* description) {
    return get_accValue(child, description);
}

HRESULT Announcement::get_accHelp(VARIANT child, BSTR* help) {
    return get_accValue(child, help);
}

HRESULT Announcement::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    if (topic != nullptr) {
        *topic = 0;
    }
    return get_accValue(child, file);
}

HRESULT Announcement::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return get_accValue(child, shortcut);
}

HRESULT Announcement::get_accDefaultAction(VARIANT child, BSTR* action) {
    return get_accValue(child, action);
}

HRESULT Announcement::get_accFocus(VARIANT* focused) {
    if (focused == nullptr) {
        return E_POINTER;
    }
    setEmpty(focused);
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : S_FALSE;
}

HRESULT Announcement::get_accSelection(VARIANT* selected) {
    if (selected == nullptr) {
        return E_POINTER;
    }
    setEmpty(selected);
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : DISP_E_MEMBERNOTFOUND;
}

HRESULT Announcement::accSelect(long, VARIANT child) {
    const HRESULT result = check(child);
    return result != S_OK ? result : DISP_E_MEMBERNOTFOUND;
}

// The direction is ignored: from the alert itself each move ends in S_FALSE with an empty VARIANT.
HRESULT Announcement::accNavigate(long, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    setEmpty(end);
    const HRESULT result = check(start);
    return result != S_OK ? result : S_FALSE;
}

HRESULT Announcement::accHitTest(long, long, VARIANT* found) {
    if (found == nullptr) {
        return E_POINTER;
    }
    setEmpty(found);
    return link_->form == nullptr ? CO_E_OBJNOTCONNECTED : S_FALSE;
}

HRESULT Announcement::accDoDefaultAction(VARIANT child) {
    const HRESULT result = check(child);
    return result != S_OK ? result : DISP_E_MEMBERNOTFOUND;
}

HRESULT Announcement::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT Announcement::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

} // namespace accessibility::msaa
