#include "app/platform/x11_display_steps.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <utility>

namespace platform {

// Xft's antialiased text goes through XRender, which draws solid blocks on a
// colour-mapped screen. There Xft is told to draw glyphs itself, before any
// font is opened.
void drawTextWithoutRenderOnColourMaps() {
    if (fl_visual->depth > 8) {
        return;
    }
    XGetDefault(fl_display, "Xft", "render"); // loads the display's resources first
    XrmDatabase resources = XrmGetDatabase(fl_display);
    XrmPutStringResource(&resources, "Xft.render", "false");
    XrmSetDatabase(fl_display, resources);
}

// FLTK draws correctly on true-colour screens of 15 bits or more and on
// colour-mapped (PseudoColor) ones; elsewhere (DirectColor, whose colour map
// starts out black, and 8-bit TrueColor or StaticColor) its colours come out
// wrong. Such a screen nearly always offers one of the good kinds too.
void pickAWorkingVisual(Display* display) {
    const int screen = DefaultScreen(display);
    const Visual* current = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if ((current->c_class == TrueColor && depth >= 15) ||
        (current->c_class == PseudoColor && depth == 8)) {
        return;
    }
    const std::pair<int, int> wanted[] = {
        {24, TrueColor}, {32, TrueColor}, {16, TrueColor}, {15, TrueColor}, {8, PseudoColor}};
    for (const auto& [bits, kind] : wanted) {
        XVisualInfo found{};
        if (XMatchVisualInfo(display, screen, bits, kind, &found) != 0) {
            // Kept for the program's life, as FLTK keeps its own choice.
            XVisualInfo pattern{};
            pattern.visualid = found.visualid;
            int count = 0;
            XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &pattern, &count);
            if (info == nullptr) {
                return;
            }
            XFree(fl_visual); // FLTK's own choice, made the same way
            fl_visual = info;
            fl_colormap =
                XCreateColormap(display, RootWindow(display, screen), info->visual, AllocNone);
            return;
        }
    }
}

} // namespace platform
