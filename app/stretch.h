#pragma once

#include "app/jpeg_picture.h"

// Stretching the decoded picture to the size it is shown at.
namespace picture {

// Each target pixel repeats the source pixel it falls on; no new colours.
RgbImage stretchRepeat(const RgbImage& source, int width, int height);

// Each target pixel blends its four nearest source pixels; for screens of few
// colours, where repeated pixels would show the dither as blocks.
RgbImage stretchSmooth(const RgbImage& source, int width, int height);

} // namespace picture
