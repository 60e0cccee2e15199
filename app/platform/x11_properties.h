#pragma once

// The X atoms and property reads that the window's X11 code shares: the
// window-manager hints in x11_window_hints.cpp and the frame placement in
// x11_frame_placement.cpp.
#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

struct Atoms {
    Atom motifHints;
    Atom netState;
    Atom maximisedVert;
    Atom maximisedHorz;
    Atom frameExtents;
    Atom workArea;
    Atom currentDesktop;
    Atom supportingWmCheck;
    Atom requestFrameExtents;
    Atom supported;
};

// All of them, in one round trip.
Atoms atoms(Display* display);

// A property of 32-bit items (longs, as Xlib hands them out); empty when the
// window has none.
std::vector<long> longs(Display* display, Window window, Atom property);

// _MOTIF_WM_HINTS for resize, move, minimise and close, with a frame that
// has a title, a menu, a minimise button and resize handles, but no maximise.
std::array<long, 5> noMaximiseMotifHints();

} // namespace platform
