#include "app/error_report.h"

#include "app/platform/error_box.h"
#include "quiz/texts.h"

#include <FL/Fl.H>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <exception>

namespace window {

namespace {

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
    platform::showErrorBox(quiz::texts::WindowTitle, errorMessageText(message));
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

} // namespace window
