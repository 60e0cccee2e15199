#pragma once

#include "app/jpeg_picture.h"

#include <cstddef>
#include <vector>

// Stretching the decoded picture to the size it is shown at.
namespace window {

// Stretches by plain pixel repetition, one target row at a time, so that a
// caller can hand rows straight to the screen without a stretched copy.
class RepeatStretcher {
  public:
    RepeatStretcher(const RgbImage& source, int width, int height);

    // Writes pixels [x, x + count) of target row y (three bytes each) to out.
    void row(int y, int x, int count, unsigned char* out) const;

  private:
    const RgbImage& source_;
    int height_;
    std::vector<std::size_t> columnOffsets_; // byte offset of each target column's source pixel
};

// Each target pixel repeats the source pixel it falls on; no new colours.
RgbImage stretchRepeat(const RgbImage& source, int width, int height);

} // namespace window
