#include "app/stretch.h"

#include <algorithm>
#include <cmath>

namespace picture {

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

RgbImage stretchRepeat(const RgbImage& source, int width, int height) {
    RgbImage out = blank(width, height);
    if (source.width <= 0 || source.height <= 0) {
        return out;
    }
    unsigned char* dst = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const int sy = static_cast<int>(static_cast<long>(y) * source.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int sx = static_cast<int>(static_cast<long>(x) * source.width / out.width);
            dst = std::copy_n(at(source, sx, sy), 3, dst);
        }
    }
    return out;
}

RgbImage stretchSmooth(const RgbImage& source, int width, int height) {
    RgbImage out = blank(width, height);
    if (source.width <= 0 || source.height <= 0) {
        return out;
    }
    unsigned char* dst = out.pixels.data();
    const double sxScale = static_cast<double>(source.width) / out.width;
    const double syScale = static_cast<double>(source.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        const double fy = std::clamp((y + 0.5) * syScale - 0.5, 0.0, source.height - 1.0);
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, source.height - 1);
        const double wy = fy - y0;
        for (int x = 0; x < out.width; ++x) {
            const double fx = std::clamp((x + 0.5) * sxScale - 0.5, 0.0, source.width - 1.0);
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, source.width - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 3; ++c) {
                const double top = at(source, x0, y0)[c] * (1 - wx) + at(source, x1, y0)[c] * wx;
                const double bottom = at(source, x0, y1)[c] * (1 - wx) + at(source, x1, y1)[c] * wx;
                *dst++ = static_cast<unsigned char>(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
    return out;
}

} // namespace picture
