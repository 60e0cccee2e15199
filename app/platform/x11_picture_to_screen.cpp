/*
 * Fills X pixmaps with pictures by one of two routes, chosen by the kind of screen. On an 8-bit
 * colour-mapped screen, uploadPicture allocates the picture's colours, stretches the picture row
 * by row into a client-side image and sends that. Elsewhere it returns false before drawing
 * anything; pixels already laid out for the screen go through sendPicture, and ScreenLayout works
 * out that layout for a TrueColor visual. Both routes read FLTK's global display and visual, so
 * the display must be open before either is called.
 */
#include "app/platform/picture_to_screen.h"

#include "app/stretch.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// Packs three bytes into one map key as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
std::uint32_t key(const unsigned char* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
           rgb[2];
}

// The colour map's entries as they stand, for colours that could not be
// allocated because the map is full.
class NearestEntry {
  public:
    // The map is read from the server on the first call only, so a picture with many failed
    // colours costs one query. On equal distances the lowest entry wins.
    unsigned long find(const XColor& wanted) {
        if (entries_.empty()) {
            entries_.resize(static_cast<std::size_t>(fl_visual->colormap_size));
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                // XQueryColors takes the pixel field as the question and fills in the colour, so
                // the indices must be set first.
                entries_[i].pixel = i;
            }
            XQueryColors(fl_display, fl_colormap, entries_.data(),
                         static_cast<int>(entries_.size()));
        }
        unsigned long best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        for (const XColor& entry : entries_) {
            // Differences are cut from 16 to 8 bits, which keeps the sum of squares at 3 * 256 *
            // 256 = 196608 or less, within even a 32-bit long.
            const long dr = (long{entry.red} - wanted.red) >> 8;
            const long dg = (long{entry.green} - wanted.green) >> 8;
            const long db = (long{entry.blue} - wanted.blue) >> 8;
            const long distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = entry.pixel;
            }
        }
        return best;
    }

  private:
    std::vector<XColor> entries_;
};

// Pixel values for the picture's colours on a colour-mapped screen.
std::unordered_map<std::uint32_t, unsigned long> allocateColours(const window::RgbImage& source) {
    std::unordered_map<std::uint32_t, unsigned long> pixels;
    NearestEntry nearest;
    // The bound skips an incomplete last pixel. Each distinct colour is allocated once, since
    // XAllocColor waits for the server's reply.
    for (std::size_t i = 0; i + 2 < source.pixels.size(); i += 3) {
        const unsigned char* rgb = source.pixels.data() + i;
        if (pixels.contains(key(rgb))) {
            continue;
        }
        XColor colour{};
        // X channels have 16 bits; multiplying by 257 repeats the byte, so 255 gives 65535 and 128
        // gives 0x8080.
        colour.red = static_cast<unsigned short>(rgb[0] * 257);
        colour.green = static_cast<unsigned short>(rgb[1] * 257);
        colour.blue = static_cast<unsigned short>(rgb[2] * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        pixels[key(rgb)] = XAllocColor(fl_display, fl_colormap, &colour) != 0
                               ? colour.pixel
                               : nearest.find(colour);
    }
    return pixels;
}

// Where a channel's 8 bits go in a true-colour pixel, for each value.
std::array<std::uint32_t, 256> channelTable(unsigned long mask) {
    // Finds the position above the mask's highest bit, then shifts the 8-bit value to end there.
    // For mask 0xF800, top is 16 and shift 8, so 255 becomes 0xFF00, masked to 0xF800. For mask
    // 0x1F, shift is -3 and 255 becomes 31.
    int top = 0;
    for (unsigned long m = mask; m != 0; m >>= 1) {
        ++top;
    }
    const int shift = top - 8;
    std::array<std::uint32_t, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        const unsigned long placed = shift >= 0 ? v << shift : v >> -shift;
        table[v] = static_cast<std::uint32_t>(placed & mask);
    }
    return table;
}

// An image in the screen's pixel format, with pixel memory of its own.
class ServerImage {
  public:
    ServerImage(int width, int height)
        : image_(XCreateImage(fl_display, fl_visual->visual,
                              static_cast<unsigned>(fl_visual->depth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0)) {
        // The memory is sized only now because Xlib works out bytes_per_line, padding included,
        // when it creates the image.
        if (image_ != nullptr) {
            // XDestroyImage frees these bytes.
            image_->data =
                static_cast<char*>(std::malloc(static_cast<std::size_t>(image_->bytes_per_line) *
                                               static_cast<std::size_t>(height)));
        }
    }
    ~ServerImage() {
        if (image_ != nullptr) {
            XDestroyImage(image_);
        }
    }
    ServerImage(const ServerImage&) = delete;
    ServerImage& operator=(const ServerImage&) = delete;

    // Null if either the image or its pixel memory could not be had; callers need only this one
    // test.
    XImage* get() const { return image_ != nullptr && image_->data != nullptr ? image_ : nullptr; }

  private:
    XImage* image_;
};

// Bits per pixel of the server's images at the screen's depth.
int bitsPerPixel(int depth) {
    // Stays 0 when no format has this depth, which then fails the comparison with 32 in
    // ScreenLayout.
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(fl_display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) {
            bits = formats[i].bits_per_pixel;
        }
    }
    XFree(formats);
    return bits;
}

} // namespace

bool uploadPicture(Fl_Offscreen pixmap, const window::RgbImage& source, int width, int height) {
    const int kind = fl_visual->c_class;
    const bool mapped = fl_visual->depth == 8 && (kind == PseudoColor || kind == GrayScale);
    if (!mapped || width <= 0 || height <= 0 || source.width <= 0) {
        return false;
    }
    const ServerImage buffer(width, height);
    XImage* const image = buffer.get();
    if (image == nullptr) {
        return false;
    }
    // Colours come from the unstretched source, so the stretcher must yield no others: the lookup
    // below would enter an unknown colour as pixel 0.
    auto pixels = allocateColours(source);
    const window::RepeatStretcher stretcher(source, width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        stretcher.row(y, 0, width, row.data());
        for (int x = 0; x < width; ++x) {
            XPutPixel(image, x, y, pixels[key(row.data() + static_cast<std::size_t>(x) * 3)]);
        }
    }
    // A plain GC of our own: FLTK's carries the clip of whatever it is drawing.
    GC gc = XCreateGC(fl_display, pixmap, 0, nullptr);
    XPutImage(fl_display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(fl_display, gc);
    return true;
}

ScreenLayout::ScreenLayout() {
    if (fl_display == nullptr || fl_visual == nullptr || fl_visual->c_class != TrueColor) {
        return;
    }
    // Words can go out unconverted only if the server's pixels fill 32 bits and its byte order is
    // this machine's. Depth alone does not tell: a 24-bit depth may be stored in 24 or 32 bits per
    // pixel.
    direct_ = bitsPerPixel(fl_visual->depth) == 32 &&
              ImageByteOrder(fl_display) ==
                  (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    red_ = channelTable(fl_visual->red_mask);
    green_ = channelTable(fl_visual->green_mask);
    blue_ = channelTable(fl_visual->blue_mask);
}

// The pixels must already be in the screen's 32-bit format and byte order, rows packed without
// padding (width * 4 bytes each); only their number is checked here. The const_cast is there for
// Xlib's signature, as XPutImage only reads them.
bool sendPicture(Fl_Offscreen pixmap, const std::vector<std::uint32_t>& pixels, int width,
                 int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    // An image over the pixels as they are, without a copy; Xlib must not
    // free memory it does not own, so the image lets go of it first.
    XImage* image =
        XCreateImage(fl_display, fl_visual->visual, static_cast<unsigned>(fl_visual->depth),
                     ZPixmap, 0, reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels.data())),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (image == nullptr) {
        return false;
    }
    GC gc = XCreateGC(fl_display, pixmap, 0, nullptr); // without the clip FLTK's carries
    XPutImage(fl_display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(fl_display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    return true;
}

} // namespace platform
