#pragma once

#include <atk/atk.h>

#include <map>
#include <string>
#include <vector>

namespace accessibility::atspi {

// The bridge's key listeners, which a toolkit must feed: every key goes to
// them first, named as GTK names keys, and a screen reader may take one.
class KeyForwarding {
  public:
    guint add(AtkKeySnoopFunc listener, gpointer data);
    void remove(guint id);

    // Hands the key event FLTK is dispatching (FL_KEYDOWN or FL_KEYUP) to
    // the listeners; true when one of them took it.
    bool forward(int event);

  private:
    struct Listener {
        guint id;
        AtkKeySnoopFunc listener;
        gpointer data;
    };
    std::vector<Listener> listeners_;
    guint next_ = 1;
    // The text each held key gave when pressed, by key code: FLTK leaves a
    // release with the text of the last key pressed.
    std::map<unsigned, std::string> pressedText_;
};

} // namespace accessibility::atspi
