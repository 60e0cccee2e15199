/*
 * Draws an RGB picture, stretched to a given size, into an X pixmap on 8-bit colour-mapped and
 * true-colour screens. upload() makes an image buffer, in memory shared with the server if that
 * works and in ordinary memory if not, fills it row by row from the stretcher and sends it whole.
 * Pixel values come from tables built before the rows are written. The code works on FLTK's global
 * display, visual and colour map, so the display must be open first.
 */
#include "app/picture_upload.h"

#include "app/stretch.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <bit>
#include <cstdint>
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
    unsigned long find(const XColor& wanted) {
        // The map is read at the first failed allocation and then kept, so a picture whose colours
        // all fit does not query it.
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
            // X channels have 16 bits. Cut to 8, the squared distance stays under 200,000, while
            // 65535 squared would overflow a 32-bit long.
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
    for (std::size_t i = 0; i + 2 < source.pixels.size(); i += 3) {
        const unsigned char* rgb = source.pixels.data() + i;
        // Each distinct colour is allocated once, since XAllocColor waits for the server's reply.
        if (pixels.contains(key(rgb))) {
            continue;
        }
        XColor colour{};
        // Times 257 spreads 8 bits over X's 16 exactly: 255 becomes 65535, where a shift by 8
        // would stop at 65280.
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
    // top ends one above the mask's highest bit, so the shift lines bit 7 of the value up with
    // that bit. In a 16-bit layout, red mask 0xF800 gives a shift of 8, and 255 becomes 0xF800
    // after masking; blue mask 0x1F gives -3, and 255 becomes 31.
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

// Set while a shared-memory attach is being checked: a server that cannot
// reach the program's memory (over a network, or from another container)
// refuses it, and the refusal must not reach the program's error report.
bool sharedMemoryRefused = false;

// Xlib's default handler would end the program; this one records the error and lets the call go
// on.
int noteRefusal(Display*, XErrorEvent*) {
    sharedMemoryRefused = true;
    return 0;
}

// An image whose pixels the X server reads from memory shared with it, with
// no copy through the connection; else one that Xlib sends the usual way.
class ServerImage {
  public:
    ServerImage(int width, int height) {
        Display* display = fl_display;
        if (XShmQueryExtension(display) == True) {
            image_ = XShmCreateImage(
                display, fl_visual->visual, static_cast<unsigned>(fl_visual->depth), ZPixmap,
                nullptr, &shared_, static_cast<unsigned>(width), static_cast<unsigned>(height));
            // The size comes from bytes_per_line, as Xlib may pad rows beyond the pixels' own
            // width.
            if (image_ != nullptr && !attach(static_cast<std::size_t>(image_->bytes_per_line) *
                                             static_cast<std::size_t>(height))) {
                XDestroyImage(image_);
                image_ = nullptr;
            }
        }
        if (image_ == nullptr) {
            image_ = XCreateImage(
                display, fl_visual->visual, static_cast<unsigned>(fl_visual->depth), ZPixmap, 0,
                nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
            if (image_ != nullptr) {
                // XDestroyImage frees these bytes.
                image_->data = static_cast<char*>(
                    std::malloc(static_cast<std::size_t>(image_->bytes_per_line) *
                                static_cast<std::size_t>(height)));
            }
        }
    }
    ~ServerImage() {
        // The sync waits until the server has carried out the queued put and the detach, so the
        // memory is let go of here only when the server has finished reading it.
        if (attached_) {
            XShmDetach(fl_display, &shared_);
            XSync(fl_display, False);
            shmdt(shared_.shmaddr);
            image_->data = nullptr; // not Xlib's to free
        }
        if (image_ != nullptr) {
            XDestroyImage(image_);
        }
    }
    ServerImage(const ServerImage&) = delete;
    ServerImage& operator=(const ServerImage&) = delete;

    XImage* get() const { return image_ != nullptr && image_->data != nullptr ? image_ : nullptr; }

    void put(Drawable target, GC gc, int width, int height) const {
        if (attached_) {
            // False asks for no completion event, so the pixels must stay untouched after this
            // until a sync, which the destructor does.
            XShmPutImage(fl_display, target, gc, image_, 0, 0, 0, 0, static_cast<unsigned>(width),
                         static_cast<unsigned>(height), False);
        } else {
            XPutImage(fl_display, target, gc, image_, 0, 0, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        }
    }

  private:
    bool attach(std::size_t bytes) {
        shared_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (shared_.shmid < 0) {
            return false;
        }
        shared_.shmaddr = static_cast<char*>(shmat(shared_.shmid, nullptr, 0));
        // shmat reports failure as -1, not null. The segment is removed by hand because System V
        // shared memory outlives the process that made it.
        if (shared_.shmaddr == reinterpret_cast<char*>(-1)) {
            shmctl(shared_.shmid, IPC_RMID, nullptr);
            return false;
        }
        shared_.readOnly = True;
        image_->data = shared_.shmaddr;
        // Errors from earlier requests are drained to the handler already in place, so that
        // noteRefusal does not take them for a refused attach.
        XSync(fl_display, False);
        sharedMemoryRefused = false;
        const XErrorHandler previous = XSetErrorHandler(noteRefusal);
        XShmAttach(fl_display, &shared_);
        // XShmAttach only queues a request. Its error arrives during this sync, so the previous
        // handler can be put back only afterwards.
        XSync(fl_display, False);
        XSetErrorHandler(previous);
        // Gone as soon as both sides let go of it, whatever happens next.
        shmctl(shared_.shmid, IPC_RMID, nullptr);
        // The segment is already marked for removal, so letting go of it here frees it; data is
        // cleared so that the image no longer points at it.
        if (sharedMemoryRefused) {
            shmdt(shared_.shmaddr);
            image_->data = nullptr;
            return false;
        }
        attached_ = true;
        return true;
    }

    XImage* image_ = nullptr;
    XShmSegmentInfo shared_{};
    bool attached_ = false;
};

} // namespace

bool upload(unsigned long pixmap, const RgbImage& source, int width, int height) {
    const int kind = fl_visual->c_class;
    const bool mapped = fl_visual->depth == 8 && (kind == PseudoColor || kind == GrayScale);
    // False, here or when no buffer can be had, means the pixmap is untouched and the caller can
    // draw it another way. A 16-bit TrueColor screen passes this test; a DirectColor one does not.
    if ((!mapped && kind != TrueColor) || width <= 0 || height <= 0 || source.width <= 0) {
        return false;
    }
    const ServerImage buffer(width, height);
    XImage* const image = buffer.get();
    if (image == nullptr) {
        return false;
    }

    const RepeatStretcher stretcher(source, width, height);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    if (mapped) {
        // Stretching by repetition brings in no new colours, so the lookups below find their
        // entry; operator[] would quietly turn a missing one into pixel 0.
        auto pixels = allocateColours(source);
        for (int y = 0; y < height; ++y) {
            stretcher.row(y, 0, width, row.data());
            for (int x = 0; x < width; ++x) {
                XPutPixel(image, x, y, pixels[key(row.data() + static_cast<std::size_t>(x) * 3)]);
            }
        }
    } else {
        const auto red = channelTable(fl_visual->red_mask);
        const auto green = channelTable(fl_visual->green_mask);
        const auto blue = channelTable(fl_visual->blue_mask);
        // The usual layout, 32 bits a pixel in this machine's byte order, is
        // written directly; any other through Xlib's general pixel setter.
        const bool direct =
            image->bits_per_pixel == 32 &&
            image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
        for (int y = 0; y < height; ++y) {
            stretcher.row(y, 0, width, row.data());
            auto* line = reinterpret_cast<std::uint32_t*>(
                image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
            const unsigned char* rgb = row.data();
            for (int x = 0; x < width; ++x, rgb += 3) {
                // The channel masks do not overlap, so OR joins them: with 8 bits each and red on
                // top, 255, 128, 0 gives 0xFF8000.
                const std::uint32_t pixel = red[rgb[0]] | green[rgb[1]] | blue[rgb[2]];
                if (direct) {
                    line[x] = pixel;
                } else {
                    XPutPixel(image, x, y, pixel);
                }
            }
        }
    }
    // A plain GC of our own: FLTK's carries the clip of whatever it is drawing.
    GC gc = XCreateGC(fl_display, pixmap, 0, nullptr);
    buffer.put(pixmap, gc, width, height);
    XFreeGC(fl_display, gc);
    return true;
}

} // namespace picture
