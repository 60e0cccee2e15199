#pragma once

// What the window asks of the window manager on X11 (x11_window_hints.cpp),
// put together with its placement by WindowFrame (x11_window_frame.cpp).
#include "app/platform/x11_property_watch.h"

#include <array>

namespace platform {

// Asks the window manager for a frame with a menu and minimise but no
// maximise, while the window stays resizable. Call once the window is shown
// (FLTK rewrites no such hint of a resizable window after that); it changes
// nothing when the request already stands, since a window manager may
// answer every rewrite with a new configure.
void requestNoMaximise(Fl_Window& window);

// While it lives, takes back at once a maximised state that a window manager
// sets on the window all the same (openbox and kwin let no hint withhold it
// from a resizable window): once for each time the state is set, so that a
// manager that insists is not answered without end.
class MaximiseRefusal : public WindowPropertyWatch<MaximiseRefusal> {
  public:
    using WindowPropertyWatch::WindowPropertyWatch;

  private:
    friend WindowPropertyWatch;
    void propertyChanged(Atom property);
    // _NET_WM_STATE and its two maximised states, looked up on the first event.
    std::array<unsigned long, 3> atoms_{};
    bool refused_ = false; // the state now set has been refused already
};

// Sets the window's legacy title properties (WM_NAME, WM_ICON_NAME) in a form
// that older window managers decode correctly; FLTK writes the UTF-8 bytes
// there as Latin-1. _NET_WM_NAME, which FLTK writes correctly, stays.
void setLegacyTitle(Fl_Window& window, const char* utf8Title);

} // namespace platform
