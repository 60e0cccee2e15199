// The window's first show on X11: placed by its frame, then mapped with the
// server grabbed, so that the window manager reads the hints set just after
// FLTK maps the window, not those FLTK sets itself (xfwm4 keeps the allowed
// actions it worked out from the first ones it read). The server serves only
// this program in between, a few requests long, none of which waits for
// another client. An X program is started in the normal state; a manager
// that wants it otherwise changes the state itself.
#include "app/platform/window_frame.h"
#include "app/platform/x11_frame_placement.h"
#include "app/platform/x11_window_hints.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

struct WindowFrame::Parts {
    explicit Parts(Fl_Window& window) : refusal(window), placement(window) {}
    MaximiseRefusal refusal;
    FramePlacement placement;
};

WindowFrame::WindowFrame(Fl_Window& window)
    : window_(window), parts_(std::make_unique<Parts>(window)) {}

WindowFrame::~WindowFrame() = default;

void WindowFrame::showFirst(int left, int top, const std::function<void()>& show) {
    parts_->placement.place(left, top);
    XGrabServer(fl_display);
    show();
    requestNoMaximise(window_);
    setLegacyTitle(window_, window_.label());
    XUngrabServer(fl_display);
    XFlush(fl_display);
}

} // namespace platform
