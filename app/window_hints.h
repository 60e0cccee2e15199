#pragma once

class Fl_Window;

// Asks the window manager for a frame with a menu and minimise but no
// maximise, while the window stays resizable. Call once the window is shown
// and after each resize: FLTK rewrites the Motif hints when sizes change.
void requestNoMaximise(Fl_Window& window);
