#pragma once

// Where the window goes on X11 (x11_frame_placement.cpp), put together with
// its hints by WindowFrame (x11_window_frame.cpp).
#include "app/platform/x11_property_watch.h"

namespace platform {

// Places the window so that, once shown, its outer frame (title bar and
// borders included) has its top-left corner at a given place, moved as
// little as needed to keep the whole frame inside the desktop's work area.
// Without a window manager the window itself goes there. The guess of the
// frame it is first mapped on is the manager's answer to a frame request,
// waited for up to 250 ms (the usual frame where none comes); the window is
// then moved, once, by the first real frame the manager puts on it, however
// late that comes (a busy manager, one that answers the frame request
// wrongly, or one started after the program).
class FramePlacement : public WindowPropertyWatch<FramePlacement> {
  public:
    using WindowPropertyWatch::WindowPropertyWatch;

    // Call before the window is first shown.
    void place(int left, int top);

  private:
    friend WindowPropertyWatch;
    void propertyChanged(Atom property);
    int left_ = 0;
    int top_ = 0;
    unsigned long frameExtents_ = 0; // the frame's property, _NET_FRAME_EXTENTS
    bool awaiting_ = false;          // until the first real frame has placed the window
};

} // namespace platform
