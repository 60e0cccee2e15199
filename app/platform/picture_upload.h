#pragma once

#include "app/jpeg_picture.h"

#include <FL/x.H>

// The decoded picture put into a server pixmap in one piece, stretched by
// pixel repetition on the way, in the screen's own pixel format. FLTK's
// image drawing, which converts and sends it in strips through a callback,
// keeps buffers of its own that stay with the program (some 600 KiB), and on
// a colour-mapped screen dithers the quantiser's colours once more
// into its own colour cube. There each of the picture's colours (the 236
// the quantiser chose) is allocated in the window's colour map instead, so
// they reach the screen as they are.
namespace picture {

// False for a screen that is neither true-colour nor colour-mapped at 8
// bits, or when the image could not be made; the caller then draws the
// picture through FLTK. `pixmap` is of the window's depth.
bool upload(Fl_Offscreen pixmap, const RgbImage& source, int width, int height);

} // namespace picture
