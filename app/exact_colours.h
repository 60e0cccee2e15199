#pragma once

#include "app/jpeg_picture.h"

// A picture of few colours (the 236 the quantiser chose) put into a server
// pixmap on a colour-mapped screen with exactly those colours, each one
// allocated in the window's colour map; FLTK's own image drawing would
// dither them once more into its fixed colour cube. The picture is stretched
// by pixel repetition, so no new colours appear.
namespace picture {

// False when the screen has no colour map to allocate in, or the image could
// not be made; the caller then draws the picture the usual way.
// `pixmap` is an Fl_Offscreen of the window's depth.
bool putWithExactColours(unsigned long pixmap, const RgbImage& source, int width, int height);

} // namespace picture
