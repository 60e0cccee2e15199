/*
 * Keeps the window's drawing in an off-screen buffer that draw() makes when there is none or the
 * window's size has changed, and that hide() and the destructor give back.
 */
#include "app/buffered_window.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

struct BufferedWindow::Buffer {
    Fl_Offscreen id;
    int w;
    int h;
};

BufferedWindow::BufferedWindow(int x, int y, int w, int h) : Fl_Window(x, y, w, h) {}

BufferedWindow::~BufferedWindow() {
    releaseBuffer();
}

void BufferedWindow::draw() {
    if (buffer_ && (buffer_->w != w() || buffer_->h != h())) {
        releaseBuffer();
    }
    if (!buffer_) {
        buffer_ = std::make_unique<Buffer>(Buffer{fl_create_offscreen(w(), h()), w(), h()});
        clear_damage(FL_DAMAGE_ALL); // a new buffer holds nothing yet
    }
    if ((damage() & ~FL_DAMAGE_EXPOSE) != 0) {
        fl_begin_offscreen(buffer_->id);
        Fl_Window::draw();
        fl_end_offscreen();
    }
    fl_copy_offscreen(0, 0, w(), h(), buffer_->id, 0, 0);
}

void BufferedWindow::hide() {
    releaseBuffer();
    Fl_Window::hide();
}

void BufferedWindow::releaseBuffer() {
    if (buffer_) {
        // Buffer holds only a plain id, so the off-screen drawing must be deleted before reset()
        // drops it.
        fl_delete_offscreen(buffer_->id);
        buffer_.reset();
    }
}
