#include "app/platform/x11_display_steps.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

namespace platform {

namespace {

void ignore(const char*, ...) {}

} // namespace

// FLTK opens an X input method for text entry, with an input context whose
// status area needs a font set for every charset of the locale: together
// more than half of the program's start-up in a UTF-8 locale (the compose
// table alone is tens of thousands of lines, the font set a hundred round
// trips to the X server). This window has no text entry: its keys are Tab,
// the arrows, Space, Enter and Esc, which FLTK reads the same without an
// input method, in any keyboard layout. So FLTK is pointed at an input
// method that does not exist; its one warning about that is not passed on.
void openToolkitWithoutInputMethod(Display* display) {
    XSetLocaleModifiers("@im=none-for-a-window-without-text-entry");
    void (*warning)(const char*, ...) = Fl::warning;
    Fl::warning = ignore;
    fl_open_display(display);
    Fl::warning = warning;
}

} // namespace platform
