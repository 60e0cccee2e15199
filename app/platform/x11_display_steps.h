#pragma once

#include <X11/Xlib.h>

// The steps of opening the X display for FLTK (x11_display.cpp), each in a
// file of its own.
namespace platform {

// Protocol errors passed on as warnings, a lost connection as a fatal error
// that says so (x11_display_errors.cpp).
void reportDisplayErrors();

// A visual FLTK draws correctly on, where the screen's default is not one;
// and text drawn without XRender on a colour-mapped screen (x11_visual.cpp).
void pickAWorkingVisual(Display* display);
void drawTextWithoutRenderOnColourMaps();

// FLTK opened on the display with no input method (x11_input_method.cpp).
void openToolkitWithoutInputMethod(Display* display);

} // namespace platform
