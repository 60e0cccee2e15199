// Any byte string handed to the picture decoder gives a picture or nothing:
// never a crash, a hang, a leak or an exit.
#include "app/jpeg_picture.h"
#include "app/stretch.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const auto header = window::readPictureHeader(bytes);
    for (const auto colours : {window::PictureColours::Full, window::PictureColours::Palette236}) {
        const auto image = window::decodePicture(bytes, colours);
        if (!image) {
            continue;
        }
        // A picture that decodes has a header, a sane size and all its pixels.
        if (!header || image->width <= 0 || image->height <= 0 || image->width > 4096 ||
            image->height > 4096 ||
            image->pixels.size() != static_cast<std::size_t>(image->width) *
                                        static_cast<std::size_t>(image->height) * 3) {
            __builtin_trap();
        }
        const auto shown = window::stretchRepeat(*image, 333, 233);
        if (shown.pixels.size() != 333u * 233u * 3u) {
            __builtin_trap();
        }
    }
    return 0;
}
