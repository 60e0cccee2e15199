#pragma once

#include <optional>
#include <span>
#include <vector>

// Decoding of the background picture with libjpeg. Any byte string gives
// either a picture or nothing: a damaged JPEG never ends the program.
namespace window {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Three bytes (red, green, blue) per pixel, row after row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

enum class PictureColours {
    Full,       // 24-bit colour
    Palette236, // 236 colours for screens of 256 colours or fewer
};

// Reads only the header: the picture's size, or nothing if it is not a JPEG.
std::optional<PictureSize> readPictureHeader(std::span<const unsigned char> jpeg);

// Decodes the whole picture at full size, with the floating-point inverse DCT
// and smooth chroma upsampling. Palette236 picks the colours with the
// two-pass quantiser and Floyd-Steinberg dithering, and returns their RGB.
// A picture that is damaged, truncated or larger than 4096 by 4096 gives nothing.
std::optional<RgbImage> decodePicture(std::span<const unsigned char> jpeg, PictureColours colours);

} // namespace window
