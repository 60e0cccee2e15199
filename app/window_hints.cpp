/*
 * Writes X11 properties straight through Xlib, over those FLTK sets on the same window. One
 * function replaces the hints that tell a window manager which buttons and actions the frame has,
 * the other the two older title properties. Both return early on a window not yet shown, which has
 * no X window to write to.
 */
#include "app/window_hints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <array>

namespace {
// _MOTIF_WM_HINTS fields and bits, as window managers read them.
constexpr long HintsFunctions = 1L << 0;
constexpr long HintsDecorations = 1L << 1;
constexpr long FuncResize = 1L << 1;
constexpr long FuncMove = 1L << 2;
constexpr long FuncMinimize = 1L << 3;
constexpr long FuncClose = 1L << 5;
constexpr long DecorBorder = 1L << 1;
constexpr long DecorResizeHandle = 1L << 2;
constexpr long DecorTitle = 1L << 3;
constexpr long DecorMenu = 1L << 4;
constexpr long DecorMinimize = 1L << 5;
} // namespace

void requestNoMaximise(Fl_Window& window) {
    if (!window.shown()) {
        return;
    }
    Display* display = fl_display;
    const Window xid = fl_xid(&window);

    // One round trip for all the names.
    const char* const names[] = {"_MOTIF_WM_HINTS",         "_NET_WM_ALLOWED_ACTIONS",
                                 "_NET_WM_ACTION_MOVE",     "_NET_WM_ACTION_RESIZE",
                                 "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"};
    std::array<Atom, std::size(names)> atoms{};
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(atoms.size()), False,
                 atoms.data());

    // Xlib takes format 32 data as an array of long, whatever the width of long. The functions
    // come to 2 + 4 + 8 + 32 = 46, without maximise's 16; the decorations come to 62, without its
    // 64.
    const std::array<long, 5> motif{
        HintsFunctions | HintsDecorations,
        FuncResize | FuncMove | FuncMinimize | FuncClose,
        DecorBorder | DecorResizeHandle | DecorTitle | DecorMenu | DecorMinimize,
        0,
        0,
    };
    XChangeProperty(display, xid, atoms[0], atoms[0], 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif.data()),
                    static_cast<int>(motif.size()));
    // The value is atoms[2] to atoms[5]: move, resize, minimise and close.
    XChangeProperty(display, xid, atoms[1], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data() + 2),
                    static_cast<int>(atoms.size() - 2));
    XFlush(display);
}

void setLegacyTitle(Fl_Window& window, const char* utf8Title) {
    if (!window.shown()) {
        return;
    }
    char* list[] = {const_cast<char*>(utf8Title)};
    XTextProperty text{};
    // A positive result counts characters that could not be converted, with the property still
    // filled in; only negative results are errors.
    if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &text) >= Success) {
        XSetWMName(fl_display, fl_xid(&window), &text);
        XSetWMIconName(fl_display, fl_xid(&window), &text);
        XFree(text.value);
    }
}
