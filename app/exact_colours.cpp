/*
 * Builds an 8-bit image of the stretched picture and copies it into the pixmap. The source's
 * colours are first gathered in a table from RGB key to colour map pixel, each allocated in the
 * window's colour map or, where that fails, matched by NearestEntry. The rows from RepeatStretcher
 * are then translated through that table. A false return comes before the pixmap is touched, so
 * the caller can still draw it another way.
 */
#include "app/exact_colours.h"

#include "app/stretch.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace picture {

namespace {

std::uint32_t key(const unsigned char* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
           rgb[2];
}

// The colour map's entries as they stand, for colours that could not be
// allocated because the map is full.
class NearestEntry {
  public:
    // The colour map is read from the server once, at the first failed allocation, and reused
    // after that. Between equally near entries the lower pixel wins.
    unsigned long find(const XColor& wanted) {
        if (entries_.empty()) {
            entries_.resize(static_cast<std::size_t>(fl_visual->colormap_size));
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                entries_[i].pixel = i;
            }
            XQueryColors(fl_display, fl_colormap, entries_.data(),
                         static_cast<int>(entries_.size()));
        }
        unsigned long best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        for (const XColor& entry : entries_) {
            // XColor channels have 16 bits; the shift brings each difference down to 8-bit size,
            // so the sum of squares is at most 196608.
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

} // namespace

bool putWithExactColours(unsigned long pixmap, const RgbImage& source, int width, int height) {
    const int kind = fl_visual->c_class;
    if (fl_visual->depth != 8 || (kind != PseudoColor && kind != GrayScale) || width <= 0 ||
        height <= 0) {
        return false;
    }
    // One colour map entry for each colour of the picture.
    std::unordered_map<std::uint32_t, unsigned long> pixels;
    NearestEntry nearest;
    for (std::size_t i = 0; i + 2 < source.pixels.size(); i += 3) {
        const unsigned char* rgb = source.pixels.data() + i;
        if (pixels.contains(key(rgb))) {
            continue;
        }
        XColor colour{};
        // Multiplying by 257 spreads a byte over the full 16 bits: 255 becomes 65535 and 128
        // becomes 32896.
        colour.red = static_cast<unsigned short>(rgb[0] * 257);
        colour.green = static_cast<unsigned short>(rgb[1] * 257);
        colour.blue = static_cast<unsigned short>(rgb[2] * 257);
        colour.flags = DoRed | DoGreen | DoBlue;
        pixels[key(rgb)] = XAllocColor(fl_display, fl_colormap, &colour) != 0
                               ? colour.pixel
                               : nearest.find(colour);
    }

    // An 8-bit image in the server's layout; XDestroyImage frees the bytes.
    const int rowBytes = (width + 3) & ~3;
    // Each row is rounded up to a multiple of four bytes, matching the 32-bit padding given to
    // XCreateImage: a width of 75 takes 76 bytes.
    auto* bytes = static_cast<char*>(std::malloc(static_cast<std::size_t>(rowBytes) * height));
    if (bytes == nullptr) {
        return false;
    }
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    std::unique_ptr<XImage, decltype(destroy)> image(
        XCreateImage(fl_display, fl_visual->visual, 8, ZPixmap, 0, bytes,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, rowBytes),
        destroy);
    if (!image) {
        // Until an image exists, nothing else owns the bytes.
        std::free(bytes);
        return false;
    }
    const RepeatStretcher stretcher(source, width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        stretcher.row(y, 0, width, row.data());
        for (int x = 0; x < width; ++x) {
            // Repetition gives only the source's colours, so each key is already in the table; a
            // missing one would be inserted as pixel 0.
            XPutPixel(image.get(), x, y, pixels[key(row.data() + static_cast<std::size_t>(x) * 3)]);
        }
    }
    // A plain GC of our own: FLTK's carries the clip of whatever it is drawing.
    GC gc = XCreateGC(fl_display, pixmap, 0, nullptr);
    XPutImage(fl_display, pixmap, gc, image.get(), 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(fl_display, gc);
    return true;
}

} // namespace picture
