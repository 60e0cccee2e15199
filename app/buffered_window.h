#pragma once

#include <FL/Fl_Window.H>

#include <memory>

// A window drawn off screen and copied onto the screen, as FLTK's
// double-buffered window is, but without the X server's double-buffer
// extension: before its first paint FLTK's window asks the server about
// that extension in three round trips, one of them slow (most of a
// millisecond on a virtual framebuffer), for nothing this window needs.
// The buffer keeps the last drawing, so an exposed part is only copied.
class BufferedWindow : public Fl_Window {
  public:
    BufferedWindow(int x, int y, int w, int h);
    ~BufferedWindow() override;
    BufferedWindow(const BufferedWindow&) = delete;
    BufferedWindow& operator=(const BufferedWindow&) = delete;

    void hide() override;

  protected:
    // Called by FLTK's flush, clipped to the exposed part.
    void draw() override;

  private:
    void releaseBuffer();

    struct Buffer;
    std::unique_ptr<Buffer> buffer_;
};
