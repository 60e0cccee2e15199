#pragma once

#include "app/jpeg_picture.h"

#include <FL/x.H>

#include <array>
#include <cstdint>
#include <vector>

// The decoded picture put into a server pixmap in one piece, stretched by
// pixel repetition on the way. FLTK's image drawing, which converts and
// sends it in strips through a callback, keeps buffers of its own that stay
// with the program (some 600 KiB), and on a colour-mapped screen dithers the
// quantiser's colours once more into its own colour cube. So on the usual
// screen (true colour, 32-bit pixels) the picture is laid out in the
// screen's own format and sent whole (ScreenLayout, sendPicture); on a
// colour-mapped one each of its colours (the 236 the quantiser chose) is
// allocated in the window's colour map, so they reach the screen as they
// are (uploadPicture). Any other screen is left to FLTK.
namespace platform {

// The picture on a colour-mapped screen at 8 bits, in its own colours
// allocated in the window's colour map. False on any other screen, or when
// the image could not be made; the caller then draws the picture through
// FLTK. `pixmap` is of the window's depth.
bool uploadPicture(Fl_Offscreen pixmap, const window::RgbImage& source, int width, int height);

// Laying the picture out in the screen's pixel format needs a few facts
// about the screen, read once the display is open; the picture is laid out
// on the FLTK thread when it is first sent.
class ScreenLayout {
  public:
    ScreenLayout();

    // Whether convert() serves this screen: true colour with 32-bit pixels
    // in this machine's byte order, the usual case.
    bool direct() const { return direct_; }

    // The picture stretched by pixel repetition to width x height, one pixel
    // value each, rows top to bottom; empty unless direct().
    std::vector<std::uint32_t> convert(const window::RgbImage& source, int width, int height) const;

  private:
    bool direct_ = false;
    std::array<std::uint32_t, 256> red_{};
    std::array<std::uint32_t, 256> green_{};
    std::array<std::uint32_t, 256> blue_{};
};

// Sends what convert() made to the pixmap in one piece; false when the
// pixels do not fill width x height or the image could not be made.
bool sendPicture(Fl_Offscreen pixmap, const std::vector<std::uint32_t>& pixels, int width,
                 int height);

} // namespace platform
