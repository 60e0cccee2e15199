#include "app/platform/scheme_colours.h"

namespace platform {

// The form's own classic grey and black: X11 desktops give no scheme that
// a program of another toolkit is expected to follow.
SchemeColours schemeColours() {
    return {
        .face = {.red = 212, .green = 208, .blue = 200},
        .text = {},
        .buttonText = {},
        .disabledText = std::nullopt,
        .pictureShown = true,
    };
}

SchemeWatch::~SchemeWatch() = default;

void SchemeWatch::attach(Fl_Window&) {}

void SchemeWatch::attachNative(void*) {}

} // namespace platform
