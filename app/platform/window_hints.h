#pragma once

class Fl_Window;

// Asks the window manager for a frame with a menu and minimise but no
// maximise, while the window stays resizable. Call once the window is shown
// and after each resize: FLTK rewrites the Motif hints when sizes change.
void requestNoMaximise(Fl_Window& window);

// While it lives, takes back at once a maximised state that a window manager
// sets on the window all the same (openbox lets no Motif hint withhold it).
class MaximiseRefusal {
  public:
    explicit MaximiseRefusal(Fl_Window& window);
    ~MaximiseRefusal();
    MaximiseRefusal(const MaximiseRefusal&) = delete;
    MaximiseRefusal& operator=(const MaximiseRefusal&) = delete;

  private:
    static int watch(void* event, void* window);
};

// Places the window so that, once shown, its outer frame (title bar and
// borders included) has its top-left corner at the given place, moved as
// little as needed to keep the whole frame inside the desktop's work area.
// Without a window manager the window itself goes there. Call before the
// window is first shown.
void placeFrame(Fl_Window& window, int left, int top);

// Sets the window's legacy title properties (WM_NAME, WM_ICON_NAME) in a form
// that older window managers decode correctly; FLTK writes the UTF-8 bytes
// there as Latin-1. _NET_WM_NAME, which FLTK writes correctly, stays.
void setLegacyTitle(Fl_Window& window, const char* utf8Title);

// The show state the program was started with, where the platform passes one
// (a Windows shortcut set to "Minimised" or "Maximised"). Call the first just
// before the window is first shown, the second just after.
void startStateBeforeShow(Fl_Window& window);
void startStateAfterShow(Fl_Window& window);
