/*
 * Converts an RGB picture to the screen's own pixel format and copies it, stretched, into an
 * offscreen pixmap. upload() turns down the visuals it has no conversion for, fills a client-side
 * image row by row from RepeatStretcher, then sends it with XPutImage. A colour-mapped screen
 * needs a colour cell for each distinct colour first; a true-colour one needs only three tables
 * made from the visual's masks. FLTK's fl_display, fl_visual and fl_colormap are read throughout,
 * so the display must be open and the visual settled before a call.
 */
#include "app/platform/picture_upload.h"

#include "app/stretch.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace picture {

namespace {

// Packs three bytes as 0xRRGGBB, so that equal colours share one key: 212, 208, 200 gives
// 0xD4D0C8.
std::uint32_t key(const unsigned char* rgb) {
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
           rgb[2];
}

// The colour map's entries as they stand, for colours that could not be
// allocated because the map is full.
class NearestEntry {
  public:
    unsigned long find(const XColor& wanted) {
        // The map is read on the first failed allocation and then kept, so a picture with many
        // such colours costs one query, and one whose colours all fit costs none.
        if (entries_.empty()) {
            entries_.resize(static_cast<std::size_t>(fl_visual->colormap_size));
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                // XQueryColors looks up the cell named in each entry's pixel field, so these are
                // set before the call.
                entries_[i].pixel = i;
            }
            XQueryColors(fl_display, fl_colormap, entries_.data(),
                         static_cast<int>(entries_.size()));
        }
        unsigned long best = 0;
        long bestDistance = std::numeric_limits<long>::max();
        for (const XColor& entry : entries_) {
            // The shift brings 16-bit differences down to about 8 bits. The sum of squares then
            // stays below 200,000, whereas a full difference of 65535 squared would overflow a
            // 32-bit long.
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
std::unordered_map<std::uint32_t, unsigned long> allocateColours(const RgbImage& source) {
    std::unordered_map<std::uint32_t, unsigned long> pixels;
    NearestEntry nearest;
    // Written as i + 2 < size, since size() - 2 would wrap round for an empty picture. An
    // incomplete triple at the end is left out.
    for (std::size_t i = 0; i + 2 < source.pixels.size(); i += 3) {
        const unsigned char* rgb = source.pixels.data() + i;
        // XAllocColor waits for the server's answer, so a colour already in the table is not asked
        // for again.
        if (pixels.contains(key(rgb))) {
            continue;
        }
        XColor colour{};
        // Multiplying by 257 repeats the byte in both halves of the 16-bit value: 255 becomes
        // 65535 and 200 (0xC8) becomes 0xC8C8.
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
    // Finds the position just above the mask's highest bit, then lines up bit 7 of the value with
    // that highest bit. For a red mask of 0xF800, top is 16 and shift 8, so 255 becomes 0xFF00 and
    // the mask cuts it to 0xF800. For a blue mask of 0x1F, top is 5 and shift -3, so 200 becomes
    // 25.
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
    // With no data and a row length of 0, Xlib works out bytes_per_line from the width and the
    // 32-bit padding; the size to allocate is known only afterwards.
    ServerImage(int width, int height)
        : image_(XCreateImage(fl_display, fl_visual->visual,
                              static_cast<unsigned>(fl_visual->depth), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0)) {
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

    // Null if either the image or its pixel memory could not be had, so callers have a single
    // test; the destructor still releases an image left without memory.
    XImage* get() const { return image_ != nullptr && image_->data != nullptr ? image_ : nullptr; }

  private:
    XImage* image_;
};

// The picture's pixels in the screen's format, stretched by repetition row
// by row, with no copy of the whole picture on the way.
void putTrueColour(XImage& image, const RgbImage& source, int width, int height) {
    const auto red = channelTable(fl_visual->red_mask);
    const auto green = channelTable(fl_visual->green_mask);
    const auto blue = channelTable(fl_visual->blue_mask);
    // The usual layout, 32 bits a pixel in this machine's byte order, is
    // written directly; any other through Xlib's general pixel setter.
    const bool direct =
        image.bits_per_pixel == 32 &&
        image.byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    const RepeatStretcher stretcher(source, width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        stretcher.row(y, 0, width, row.data());
        char* line = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        const unsigned char* rgb = row.data();
        for (int x = 0; x < width; ++x, rgb += 3) {
            const std::uint32_t pixel = red[rgb[0]] | green[rgb[1]] | blue[rgb[2]];
            if (direct) {
                std::memcpy(line + static_cast<std::ptrdiff_t>(x) * 4, &pixel, sizeof pixel);
            } else {
                XPutPixel(&image, x, y, pixel);
            }
        }
    }
}

} // namespace

// Returns false before anything is drawn, leaving the pixmap as it was. The pixmap must have
// fl_visual's depth, as XPutImage requires of its target.
bool upload(Fl_Offscreen pixmap, const RgbImage& source, int width, int height) {
    const int kind = fl_visual->c_class;
    const bool mapped = fl_visual->depth == 8 && (kind == PseudoColor || kind == GrayScale);
    if ((!mapped && kind != TrueColor) || width <= 0 || height <= 0 || source.width <= 0) {
        return false;
    }
    const ServerImage buffer(width, height);
    XImage* const image = buffer.get();
    if (image == nullptr) {
        return false;
    }

    if (mapped) {
        // Stretching by repetition brings in no new colours, so each lookup below finds an entry;
        // operator[] would quietly add pixel 0 for a colour not in the table.
        auto pixels = allocateColours(source);
        const RepeatStretcher stretcher(source, width, height);
        std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            stretcher.row(y, 0, width, row.data());
            for (int x = 0; x < width; ++x) {
                XPutPixel(image, x, y, pixels[key(row.data() + static_cast<std::size_t>(x) * 3)]);
            }
        }
    } else {
        putTrueColour(*image, source, width, height);
    }
    // A plain GC of our own: FLTK's carries the clip of whatever it is drawing.
    GC gc = XCreateGC(fl_display, pixmap, 0, nullptr);
    XPutImage(fl_display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    // XPutImage has taken its copy of the pixels by the time it returns, so the GC and the buffer
    // can go without waiting for the server.
    XFreeGC(fl_display, gc);
    return true;
}

} // namespace picture
