#include "app/toolkit_setup.h"

#include "app/error_report.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xresource.h>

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

} // namespace

void setUpToolkit() {
    fl_open_display();
    drawTextWithoutRenderOnColourMaps();
    installErrorHooks();
    Fl::scheme("base");
    Fl::background(212, 208, 200);
    Fl::visible_focus(1);
}

picture::Colours pictureColoursForScreen() {
    return fl_visual->depth <= 8 ? picture::Colours::Palette236 : picture::Colours::Full;
}
