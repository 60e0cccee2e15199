#include "app/platform/display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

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

// A protocol error is answered inside Xlib, where no further request may be
// made: it is passed on as a warning, which only writes to standard error.
int protocolError(Display* display, XErrorEvent* event) {
    char request[128];
    char requestName[128];
    char error[128];
    std::snprintf(request, sizeof request, "XRequest.%d", event->request_code);
    XGetErrorDatabaseText(display, "", request, request, requestName, sizeof requestName);
    XGetErrorText(display, event->error_code, error, sizeof error);
    Fl::warning("%s: %s 0x%lx", requestName, error, event->resourceid);
    return 0;
}

int connectionLost(Display*) {
    Fl::fatal("the connection to the X display was lost");
    return 0;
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

// FLTK opens an X input method for text entry, with an input context whose
// status area needs a font set for every charset of the locale: together
// more than half of the program's start-up in a UTF-8 locale (the compose
// table alone is tens of thousands of lines, the font set a hundred round
// trips to the X server). This window has no text entry: its keys are Tab,
// the arrows, Space, Enter and Esc, which FLTK reads the same without an
// input method, in any keyboard layout. So FLTK is pointed at an input
// method that does not exist; its one warning about that is not passed on.
class NoInputMethod {
  public:
    NoInputMethod() : warning_(Fl::warning) {
        XSetLocaleModifiers("@im=none-for-a-window-without-text-entry");
        Fl::warning = ignore;
    }
    ~NoInputMethod() { Fl::warning = warning_; }
    NoInputMethod(const NoInputMethod&) = delete;
    NoInputMethod& operator=(const NoInputMethod&) = delete;

  private:
    static void ignore(const char*, ...) {}

    void (*warning_)(const char*, ...);
};

// The atoms FLTK asks for one by one as it opens the display, asked for in
// one round trip instead; Xlib keeps the answers, so FLTK's own requests
// never reach the server.
void preloadToolkitAtoms(Display* display) {
    const char* const names[] = {"WM_DELETE_WINDOW",
                                 "WM_PROTOCOLS",
                                 "_MOTIF_WM_HINTS",
                                 "TARGETS",
                                 "CLIPBOARD",
                                 "TIMESTAMP",
                                 "PRIMARY_TIMESTAMP",
                                 "CLIPBOARD_TIMESTAMP",
                                 "XdndAware",
                                 "XdndSelection",
                                 "XdndEnter",
                                 "XdndTypeList",
                                 "XdndPosition",
                                 "XdndLeave",
                                 "XdndDrop",
                                 "XdndStatus",
                                 "XdndActionCopy",
                                 "XdndFinished",
                                 "text/uri-list",
                                 "text/plain;charset=UTF-8",
                                 "text/plain;charset=utf-8",
                                 "text/plain",
                                 "TEXT",
                                 "COMPOUND_TEXT",
                                 "UTF8_STRING",
                                 "image/bmp",
                                 "image/png",
                                 "INCR",
                                 "_NET_WM_PID",
                                 "_NET_WM_NAME",
                                 "_NET_WM_ICON_NAME",
                                 "_NET_SUPPORTING_WM_CHECK",
                                 "_NET_WM_STATE",
                                 "_NET_WM_STATE_FULLSCREEN",
                                 "_NET_WM_FULLSCREEN_MONITORS",
                                 "_NET_WORKAREA",
                                 "_NET_WM_ICON",
                                 "_NET_ACTIVE_WINDOW"};
    Atom atoms[std::size(names)];
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
                 atoms);
}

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

bool openingWaitsOnAServer() {
    return true;
}

std::optional<std::string> openDisplay() {
    // Opened here rather than by FLTK, whose only word on failure is a bare
    // "Can't open display".
    XSetErrorHandler(protocolError);
    XSetIOErrorHandler(connectionLost);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return displayProblem();
    }
    preloadToolkitAtoms(display);
    {
        const NoInputMethod none;
        fl_open_display(display);
    }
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
