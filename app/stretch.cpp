/*
 * Scales a picture by taking, for each target pixel, the source pixel it falls on, rounded down.
 * The constructor works out the column mapping once, row() picks one source row and copies through
 * that mapping, and stretchRepeat() runs it over each row of a buffer sized to fit. The stretcher
 * holds a reference to the source picture, which must outlive it.
 */
#include "app/stretch.h"

#include <algorithm>
#include <vector>

namespace window {

namespace {
RgbImage blank(int width, int height) {
    RgbImage out;
    out.width = std::max(width, 0);
    out.height = std::max(height, 0);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) *
                      3);
    return out;
}

const unsigned char* at(const RgbImage& image, int x, int y) {
    return image.pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
            static_cast<std::size_t>(x)) *
               3;
}
} // namespace

RepeatStretcher::RepeatStretcher(const RgbImage& source, int width, int height)
    : source_(source), height_(height),
      columnOffsets_(static_cast<std::size_t>(std::max(width, 0))) {
    for (int x = 0; x < width; ++x) {
        // Multiplying before dividing keeps the fraction: a source 2 pixels wide shown 5 wide
        // gives columns 0, 0, 0, 1, 1 and so offsets 0, 0, 0, 3, 3.
        columnOffsets_[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(static_cast<long>(x) * source.width / width) * 3;
    }
}

void RepeatStretcher::row(int y, int x, int count, unsigned char* out) const {
    // Returns with out untouched, so an empty source comes out of stretchRepeat() as zero bytes,
    // which is black.
    if (source_.width <= 0 || source_.height <= 0 || y < 0 || y >= height_) {
        return;
    }
    const int sy = static_cast<int>(static_cast<long>(y) * source_.height / height_);
    const unsigned char* line = at(source_, 0, sy);
    const int end = std::min(x + count, static_cast<int>(columnOffsets_.size()));
    for (int column = std::max(x, 0); column < end; ++column) {
        const std::size_t offset = columnOffsets_[static_cast<std::size_t>(column)];
        out[0] = line[offset];
        out[1] = line[offset + 1];
        out[2] = line[offset + 2];
        out += 3;
    }
}

RgbImage stretchRepeat(const RgbImage& source, int width, int height) {
    RgbImage out = blank(width, height);
    const RepeatStretcher stretcher(source, out.width, out.height);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    for (int y = 0; y < out.height; ++y) {
        stretcher.row(y, 0, out.width, out.pixels.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    return out;
}

} // namespace window
