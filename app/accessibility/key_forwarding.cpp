#include "app/accessibility/key_forwarding.h"

#include <FL/Fl.H>
#include <FL/x.H>

namespace accessibility::atspi {

guint KeyForwarding::add(AtkKeySnoopFunc listener, gpointer data) {
    listeners_.push_back({next_, listener, data});
    return next_++;
}

void KeyForwarding::remove(guint id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool KeyForwarding::forward(int event) {
    // FLTK makes key events of other X events too (a click while a key is
    // held): only a key event has a key to hand on.
    if (listeners_.empty() || fl_xevent == nullptr ||
        (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease)) {
        return false;
    }
    const XKeyEvent& key = fl_xevent->xkey;
    const bool press = event == FL_KEYDOWN;
    // This key's own symbol and text, on its release as on its press.
    KeySym symbol = NoSymbol;
    char latin1[8];
    XLookupString(const_cast<XKeyEvent*>(&key), latin1, sizeof latin1, &symbol, nullptr);
    std::string text;
    if (press) {
        const char* typed = Fl::event_text();
        text.assign(typed != nullptr ? typed : "", static_cast<std::size_t>(Fl::event_length()));
        pressedText_[key.keycode] = text;
    } else if (const auto held = pressedText_.find(key.keycode); held != pressedText_.end()) {
        text = held->second;
        pressedText_.erase(held);
    }
    // As GTK names keys to the bridge: the text where it is a visible
    // character or Control is held, else the key's name ("Insert", "Return").
    const bool visible = !text.empty() && g_utf8_validate(text.c_str(), -1, nullptr) &&
                         g_unichar_isgraph(g_utf8_get_char(text.c_str()));
    if (!visible && (key.state & ControlMask) == 0) {
        const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
        text = name != nullptr ? name : "";
    }
    AtkKeyEventStruct atkEvent{};
    atkEvent.type = press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    atkEvent.state = key.state;
    atkEvent.keyval = static_cast<guint>(symbol);
    atkEvent.string = text.data();
    atkEvent.length = static_cast<gint>(text.size());
    atkEvent.keycode = static_cast<guint16>(key.keycode);
    atkEvent.timestamp = static_cast<guint32>(key.time);
    bool taken = false;
    const auto listeners = listeners_; // a listener may remove itself
    for (const Listener& l : listeners) {
        taken = l.listener(&atkEvent, l.data) != 0 || taken;
    }
    return taken;
}

} // namespace accessibility::atspi
