#pragma once

// Hearing of the changes to a window's own X properties, which the frame
// placement (x11_frame_placement.cpp) and the maximise refusal
// (x11_window_hints.cpp) act on.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

// While it lives, tells the watcher (Watcher::propertyChanged(Atom)) of each
// property that changes on the window while it is shown. FLTK's system
// handlers are taken away by their function, so each kind of watcher has a
// function of its own.
template <typename Watcher> class WindowPropertyWatch {
  public:
    explicit WindowPropertyWatch(Fl_Window& window) : window_(window) {
        Fl::add_system_handler(hear, this);
    }
    ~WindowPropertyWatch() { Fl::remove_system_handler(hear); }
    WindowPropertyWatch(const WindowPropertyWatch&) = delete;
    WindowPropertyWatch& operator=(const WindowPropertyWatch&) = delete;

  protected:
    Fl_Window& window_;

  private:
    static int hear(void* event, void* self) {
        const auto* x = static_cast<const XEvent*>(event);
        auto* watch = static_cast<WindowPropertyWatch*>(self);
        if (x->type == PropertyNotify && watch->window_.shown() &&
            x->xproperty.window == fl_xid(&watch->window_)) {
            static_cast<Watcher*>(watch)->propertyChanged(x->xproperty.atom);
        }
        return 0; // FLTK goes on to handle the event as usual
    }
};

} // namespace platform
