#include "app/error_report.h"

#include "quiz/texts.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <exception>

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

// What the error reporting keeps between calls: FLTK's hooks are plain
// functions, so this lives at file scope, like the toolkit's own state.
struct Reporting {
    std::deque<std::string> pending; // errors waiting for the event loop
    bool boxShown = false;           // a box is up: further errors go to stderr
};
Reporting reporting;

void toStandardError(const char* kind, std::string_view message) {
    std::fprintf(stderr, "lorventa: %s%.*s\n", kind, static_cast<int>(message.size()),
                 message.data());
}

std::string format(const char* format, va_list args) {
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

void showPending(void*) {
    while (!reporting.pending.empty()) {
        const std::string message = std::move(reporting.pending.front());
        reporting.pending.pop_front();
        showErrorMessage(message);
    }
}

// FLTK's errors may come from inside an Xlib callback, where no X call may be
// made: they are shown from the event loop.
void fltkError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string message = format(fmt, args);
    va_end(args);
    if (reporting.boxShown) {
        toStandardError("error: ", message);
        return;
    }
    reporting.pending.push_back(message);
    Fl::add_timeout(0.0, showPending);
}

void fltkWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    toStandardError("warning: ", format(fmt, args));
    va_end(args);
}

} // namespace

std::string errorMessageText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

void showErrorMessage(std::string_view message) {
    if (reporting.boxShown || Fl::modal() != nullptr) {
        // An error while reporting an error: the box itself may be what fails.
        toStandardError("error: ", message);
        return;
    }
    struct BoxUp {
        BoxUp() { reporting.boxShown = true; }
        ~BoxUp() { reporting.boxShown = false; }
        BoxUp(const BoxUp&) = delete;
        BoxUp& operator=(const BoxUp&) = delete;
    } const up;
    std::string text;
    for (const char ch : errorMessageText(message)) {
        text += ch;
        if (ch == '@') {
            text += '@'; // shown as written, not as an FLTK symbol
        }
    }
    const std::string title(quiz::texts::WindowTitle);

    fl_font(FL_HELVETICA, 12);
    int tw = 300;
    int th = 0;
    fl_measure(text.c_str(), tw, th, 0);
    const int width = std::max(tw + 80, 200);
    const int height = std::max(th, 32) + 64;
    Fl_Window box(width, height, title.c_str());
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

void runReportingErrors(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        showErrorMessage(error.what());
    } catch (...) {
        showErrorMessage("Unknown error");
    }
}

void installErrorHooks() {
    Fl::error = fltkError;
    Fl::warning = fltkWarning;
}
