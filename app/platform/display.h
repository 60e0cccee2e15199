#pragma once

#include <optional>
#include <string>

// The screen the window opens on, as the windowing system gives it.
namespace platform {

// Connects to the screen and makes it ready for FLTK; gives what stops the
// program from starting (no display), in words for the user.
[[nodiscard]] std::optional<std::string> openDisplay();

// Bits per pixel of the colours the window is drawn with.
int screenDepth();

// Pixels per inch: the user's setting where there is one, else the screen's
// physical size. Needs the display open.
double screenDensity();

} // namespace platform
