// The X display, opened for FLTK by the steps in x11_display_steps.h.
#include "app/platform/display.h"

#include "app/platform/x11_display_steps.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

std::string displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return "cannot open the X display (DISPLAY is not set)";
    }
    return std::string("cannot open the X display \"") + name +
           "\" (is the X server running, and may this user connect to it?)";
}

} // namespace

void useTheLocalesTextEncoding() {
    setlocale(LC_CTYPE, ""); // as FLTK does: the locale's text encoding for X
}

std::optional<std::string> openDisplay() {
    // Opened here rather than by FLTK, whose only word on failure is a bare
    // "Can't open display".
    reportDisplayErrors();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return displayProblem();
    }
    openToolkitWithoutInputMethod(display);
    pickAWorkingVisual(display);
    drawTextWithoutRenderOnColourMaps();
    return std::nullopt;
}

int screenDepth() {
    return fl_visual->depth;
}

double screenDensity() {
    constexpr double DesignDensity = 96.0;
    if (const char* xft = XGetDefault(fl_display, "Xft", "dpi")) {
        char* end = nullptr;
        const double dpi = std::strtod(xft, &end);
        if (end != xft && dpi >= 24.0 && dpi <= 960.0) {
            return dpi;
        }
    }
    const int mm = DisplayHeightMM(fl_display, fl_screen);
    if (mm <= 0) {
        return DesignDensity;
    }
    const double dpi = DisplayHeight(fl_display, fl_screen) * 25.4 / mm;
    return dpi >= 24.0 && dpi <= 960.0 ? dpi : DesignDensity;
}

} // namespace platform
