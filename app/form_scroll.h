#pragma once

#include <FL/Fl_Scroll.H>

namespace window {

// The form's content in a scrolling area, for a window shrunk below its
// design size (or a density that makes the content larger than the window):
// scroll bars appear as needed, and a grown area never leaves the content
// scrolled past where the bars could bring it back.
class FormScroll : public Fl_Scroll {
  public:
    FormScroll(int x, int y, int w, int h);
    void resize(int x, int y, int w, int h) override;

  private:
    void keepContentInView();
};

} // namespace window
