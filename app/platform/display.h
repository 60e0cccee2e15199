#pragma once

#include <optional>
#include <string>

// The screen the window opens on, as the windowing system gives it.
namespace platform {

// Takes the user's locale's text encoding for the windowing system's text
// calls, as toolkits do. It changes the whole process, so it runs first,
// before any thread starts (fontconfig, on the font thread, reads it).
void useTheLocalesTextEncoding();

// Connects to the screen and makes it ready for FLTK; gives what stops the
// program from starting (no display), in words for the user.
[[nodiscard]] std::optional<std::string> openDisplay();

// The depth of the visual the window is drawn with: its bits of colour (24
// on the usual true-colour screen, whose pixels take 32; 8 on a
// colour-mapped one), not the bits a pixel takes in memory.
int screenDepth();

// Pixels per inch: the user's setting where there is one, else the screen's
// physical size. Needs the display open.
double screenDensity();

} // namespace platform
