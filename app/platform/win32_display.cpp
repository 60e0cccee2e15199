#include "app/platform/display.h"

#include <windows.h>

namespace platform {

void useTheLocalesTextEncoding() {} // FLTK speaks UTF-16 to Windows

std::optional<std::string> openDisplay() {
    return std::nullopt; // a Windows desktop is always there
}

int screenDepth() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return depth;
}

double screenDensity() {
    // Logical pixels per inch; the program is declared DPI-aware in its
    // manifest, so this is the user's setting rather than a scaled 96.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96.0;
}

} // namespace platform
