#pragma once

class Fl_Window;

// Asks the window manager for a frame with a menu and minimise but no
// maximise, while the window stays resizable. Call once the window is shown
// and after each resize: FLTK rewrites the Motif hints when sizes change.
void requestNoMaximise(Fl_Window& window);

// Sets the window's legacy title properties (WM_NAME, WM_ICON_NAME) in a form
// that older window managers decode correctly; FLTK writes the UTF-8 bytes
// there as Latin-1. _NET_WM_NAME, which FLTK writes correctly, stays.
void setLegacyTitle(Fl_Window& window, const char* utf8Title);
