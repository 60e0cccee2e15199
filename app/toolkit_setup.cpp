#include "app/toolkit_setup.h"

#include "app/error_report.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <fontconfig/fontconfig.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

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

std::string displayProblem() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        return "cannot open the X display (DISPLAY is not set)";
    }
    return std::string("cannot open the X display \"") + name +
           "\" (is the X server running, and may this user connect to it?)";
}

// The texts are Russian: without a face that has Cyrillic letters there is
// nothing to show them with (and FLTK has no font to fall back on at all).
bool cyrillicFontInstalled() {
    if (FcInit() == FcFalse) {
        return false;
    }
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternBuild(nullptr, FC_LANG, FcTypeString, "ru", nullptr), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) {
        return false;
    }
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

} // namespace

std::optional<std::string> setUpToolkit() {
    // Opened here rather than by FLTK, whose only word on failure is a bare
    // "Can't open display".
    setlocale(LC_CTYPE, ""); // as FLTK does: the locale's text encoding for X
    XSetLocaleModifiers("");
    XSetErrorHandler(protocolError);
    XSetIOErrorHandler(connectionLost);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return displayProblem();
    }
    fl_open_display(display);
    pickAWorkingVisual(display);
    if (!cyrillicFontInstalled()) {
        return "no font with Cyrillic letters is installed; install one, such as the "
               "fonts-liberation package";
    }
    drawTextWithoutRenderOnColourMaps();
    installErrorHooks();
    Fl::scheme("base");
    Fl::background(212, 208, 200);
    Fl::visible_focus(1);
    return std::nullopt;
}

picture::Colours pictureColoursForScreen() {
    return fl_visual->depth <= 8 ? picture::Colours::Palette236 : picture::Colours::Full;
}
