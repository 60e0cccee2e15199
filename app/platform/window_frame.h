#pragma once

#include <functional>
#include <memory>

class Fl_Window;

namespace platform {

// The window's frame as the desktop draws it, and the window's first show:
// where the outer frame goes, what it offers (a menu, minimise, resizing and
// closing, but no maximise), the show state the program was started in, and
// the order of the steps that makes the window manager read the hints as the
// window's first. One implementation per platform.
class WindowFrame {
  public:
    explicit WindowFrame(Fl_Window& window);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // Shows the window for the first time through `show` (the window's own
    // show), its outer frame's top-left corner at left, top, moved as little
    // as needed to keep the whole frame inside the desktop's work area.
    void showFirst(int left, int top, const std::function<void()>& show);

  private:
    struct Parts; // what the platform keeps while the window lives
    Fl_Window& window_;
    std::unique_ptr<Parts> parts_;
};

} // namespace platform
