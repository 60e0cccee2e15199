// The picture laid out in the screen's pixel format: the same on every
// platform, from the channel tables each platform's ScreenLayout fills.
#include "app/platform/picture_to_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

std::vector<std::uint32_t> ScreenLayout::convert(const window::RgbImage& source, int width,
                                                 int height) const {
    if (!direct_ || width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) {
        return {};
    }
    // Each source row is converted once; a target row that repeats the one
    // above it is a copy. Columns and rows as window::RepeatStretcher picks them.
    std::vector<std::size_t> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        columns[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(static_cast<long>(x) * source.width / width);
    }
    std::vector<std::uint32_t> converted(static_cast<std::size_t>(source.width));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    int convertedRow = -1;
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<long>(y) * source.height / height);
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * columns.size();
        if (sy == convertedRow) {
            std::copy_n(line - columns.size(), columns.size(), line);
            continue;
        }
        const unsigned char* rgb =
            source.pixels.data() + static_cast<std::size_t>(sy) * converted.size() * 3;
        for (auto& pixel : converted) {
            pixel = red_[rgb[0]] | green_[rgb[1]] | blue_[rgb[2]];
            rgb += 3;
        }
        for (std::size_t x = 0; x < columns.size(); ++x) {
            line[x] = converted[columns[x]];
        }
        convertedRow = sy;
    }
    return pixels;
}

} // namespace platform
