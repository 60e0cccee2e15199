#include "app/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace window {

namespace {

constexpr long MaxSide = 4096;

// libjpeg's own error handler ends the process; this one jumps back to the
// caller instead, and keeps warnings (a damaged or truncated stream) quiet.
struct ErrorTrap {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void stayQuiet(j_common_ptr) {}

// Owns the decompressor; it is plain C data, so a longjmp past it is safe.
struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorTrap trap;

    Decompressor() {
        info.err = jpeg_std_error(&trap.manager);
        trap.manager.error_exit = jumpBack;
        trap.manager.output_message = stayQuiet;
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

// Points the decompressor at the bytes and reads the header. Errors jump to
// the caller's setjmp, which must be armed first.
bool readHeaderInto(Decompressor& d, std::span<const unsigned char> jpeg) {
    if (jpeg.empty()) {
        return false; // nothing to read
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

bool sizeAcceptable(long width, long height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide;
}

} // namespace

std::optional<PictureSize> readPictureHeader(std::span<const unsigned char> jpeg) {
    Decompressor d;
    if (setjmp(d.trap.jump) != 0) {
        return std::nullopt;
    }
    if (!readHeaderInto(d, jpeg)) {
        return std::nullopt;
    }
    jpeg_calc_output_dimensions(&d.info);
    return PictureSize{static_cast<int>(d.info.output_width),
                       static_cast<int>(d.info.output_height)};
}

namespace {

// Reads the header and sets the output format; false on any error.
bool startReading(Decompressor& d, std::span<const unsigned char> jpeg, PictureColours colours) {
    if (setjmp(d.trap.jump) != 0) {
        return false;
    }
    if (!readHeaderInto(d, jpeg)) {
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    d.info.dct_method = JDCT_FLOAT;
    d.info.do_fancy_upsampling = TRUE;
    if (colours == PictureColours::Palette236) {
        d.info.quantize_colors = TRUE;
        d.info.desired_number_of_colors = 236;
        d.info.two_pass_quantize = TRUE;
        d.info.dither_mode = JDITHER_FS;
    }
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

// Decodes the rows into buffers the caller has sized: a jump out of libjpeg
// then passes over nothing but references and plain numbers. With `indices`
// (one row), the quantiser's palette indices are spelt out as colours.
bool readRows(Decompressor& d, RgbImage& image, std::vector<unsigned char>& indices) {
    if (setjmp(d.trap.jump) != 0) {
        return false;
    }
    const auto width = static_cast<std::size_t>(image.width);
    jpeg_start_decompress(&d.info);
    while (d.info.output_scanline < d.info.output_height) {
        const auto row = static_cast<std::size_t>(d.info.output_scanline);
        unsigned char* rgbRow = image.pixels.data() + row * width * 3;
        JSAMPROW target = indices.empty() ? rgbRow : indices.data();
        if (jpeg_read_scanlines(&d.info, &target, 1) != 1) {
            return false;
        }
        for (std::size_t x = 0; x < indices.size(); ++x) {
            const int entry = indices[x];
            for (std::size_t c = 0; c < 3; ++c) {
                rgbRow[x * 3 + c] = d.info.colormap[c][entry];
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    // Damaged or truncated: better no picture than a grey smear.
    return d.trap.manager.num_warnings == 0;
}

} // namespace

std::optional<RgbImage> decodePicture(std::span<const unsigned char> jpeg, PictureColours colours) {
    Decompressor d;
    if (!startReading(d, jpeg, colours)) {
        return std::nullopt;
    }
    const long width = d.info.output_width;
    const long height = d.info.output_height;
    if (!sizeAcceptable(width, height)) {
        return std::nullopt;
    }
    RgbImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width * height * 3));
    std::vector<unsigned char> indices(
        colours == PictureColours::Palette236 ? static_cast<std::size_t>(width) : 0);
    if (!readRows(d, image, indices)) {
        return std::nullopt;
    }
    return image;
}

} // namespace window
