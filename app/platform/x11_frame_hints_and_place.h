#pragma once

// The parts of the window's frame on X11 that WindowFrame
// (x11_window_frame.cpp) puts together around the first show: what the
// window asks of the window manager (x11_window_hints.cpp) and where it
// goes (x11_frame_placement.cpp).
#include <array>

class Fl_Window;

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
class MaximiseRefusal {
  public:
    explicit MaximiseRefusal(Fl_Window& window);
    ~MaximiseRefusal();
    MaximiseRefusal(const MaximiseRefusal&) = delete;
    MaximiseRefusal& operator=(const MaximiseRefusal&) = delete;

  private:
    static int watch(void* event, void* self);
    Fl_Window& window_;
    // _NET_WM_STATE and its two maximised states, looked up on the first event.
    std::array<unsigned long, 3> atoms_{};
    bool refused_ = false; // the state now set has been refused already
};

// Sets the window's legacy title properties (WM_NAME, WM_ICON_NAME) in a form
// that older window managers decode correctly; FLTK writes the UTF-8 bytes
// there as Latin-1. _NET_WM_NAME, which FLTK writes correctly, stays.
void setLegacyTitle(Fl_Window& window, const char* utf8Title);

// Places the window so that, once shown, its outer frame (title bar and
// borders included) has its top-left corner at a given place, moved as
// little as needed to keep the whole frame inside the desktop's work area.
// Without a window manager the window itself goes there. The guess of the
// frame it is first mapped on is the manager's answer to a frame request,
// waited for up to 250 ms (the usual frame where none comes); the window is
// then moved, once, by the first real frame the manager puts on it, however
// late that comes (a busy manager, one that answers the frame request
// wrongly, or one started after the program).
class FramePlacement {
  public:
    explicit FramePlacement(Fl_Window& window);
    ~FramePlacement();
    FramePlacement(const FramePlacement&) = delete;
    FramePlacement& operator=(const FramePlacement&) = delete;

    // Call before the window is first shown.
    void place(int left, int top);

  private:
    static int watch(void* event, void* self);
    Fl_Window& window_;
    int left_ = 0;
    int top_ = 0;
    unsigned long frameExtents_ = 0; // the frame's property, _NET_FRAME_EXTENTS
    bool awaiting_ = false;          // until the first real frame has placed the window
};
