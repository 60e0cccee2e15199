// The error box drawn with FLTK, for desktops with no message box of their own.
#include "app/platform/error_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A red disc with a white cross: the usual sign of an error.
class ErrorIcon : public Fl_Widget {
  public:
    ErrorIcon(int x, int y, int size) : Fl_Widget(x, y, size, size) {}

  protected:
    void draw() override {
        fl_color(FL_RED);
        fl_pie(x(), y(), w(), h(), 0, 360);
        fl_color(FL_WHITE);
        fl_line_style(FL_SOLID, std::max(2, w() / 10));
        const int m = w() / 3;
        fl_line(x() + m, y() + m, x() + w() - m, y() + h() - m);
        fl_line(x() + w() - m, y() + m, x() + m, y() + h() - m);
        fl_line_style(0);
    }
};

} // namespace

namespace platform {

void showErrorBox(std::string_view title, std::string_view message) {
    std::string text;
    for (const char ch : message) {
        text += ch;
        if (ch == '@') {
            text += '@'; // shown as written, not as an FLTK symbol
        }
    }
    const std::string caption(title);

    fl_font(FL_HELVETICA, 12);
    int tw = 300;
    int th = 0;
    fl_measure(text.c_str(), tw, th, 0);
    const int width = std::max(tw + 80, 200);
    const int height = std::max(th, 32) + 64;
    Fl_Window box(width, height, caption.c_str());
    // Children are owned by the window, which deletes them.
    new ErrorIcon(12, 12, 32);
    auto* label = new Fl_Box(56, 12, width - 68, std::max(th, 32));
    label->label(text.c_str());
    label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    auto* ok = new Fl_Button((width - 75) / 2, height - 37, 75, 25, "OK");
    ok->callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    box.end();
    box.set_modal();
    box.show();
    ok->take_focus();
    while (box.shown()) {
        Fl::wait();
    }
}

// Started from a terminal, or from a desktop that logs what programs write.
void reportStartFailure(std::string_view, std::string_view text) {
    std::fprintf(stderr, "lorventa: %.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace platform
