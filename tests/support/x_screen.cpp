/*
 * Takes pictures of an X screen for tests and drives it as a user would. capture copies a
 * rectangle of a window into a Shot, three bytes per pixel in red, green, blue order with no
 * padding between rows; the counting, line comparison and PNG code rely on that layout. The other
 * functions send input through XTest, read window properties, find windows and cover them, on a
 * Display the caller opens and closes. Those that send input or change windows end with XSync, so
 * the server has handled the request on return, though the program under test may not have reacted
 * yet. Failures come back as empty values: a default Shot, an empty string or window 0.
 */
#include "tests/support/x_screen.h"

#include <algorithm>
#include <cstdlib>

#include <X11/Xlib.h>

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace xscreen {

std::array<int, 3> Shot::at(int x, int y) const {
    // Both coordinates must lie inside the shot. In a shot 4 pixels wide, (1, 2) starts at byte (2
    // * 4 + 1) * 3 = 27. The cast comes first so that the product is computed in size_t.
    const auto* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

// Counts in the top-left w by h corner, clipped to the shot, so a box larger than the picture is
// fine. The limits leave room for blended glyph edges: (160, 80, 80) counts, (150, 80, 80) does
// not.
int Shot::redPixels(int w, int h) const {
    int red = 0;
    for (int y = 0; y < h && y < height; ++y) {
        for (int x = 0; x < w && x < width; ++x) {
            const auto c = at(x, y);
            red += (c[0] > 150 && c[1] < 90 && c[2] < 90) ? 1 : 0;
        }
    }
    return red;
}

int Shot::darkPixels() const {
    int dark = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Each channel must be dark by itself, unlike in inkIn, which adds the channels up: pure
        // blue (0, 0, 255) is ink there but not dark here.
        dark += (rgb[i] < 80 && rgb[i + 1] < 80 && rgb[i + 2] < 80) ? 1 : 0;
    }
    return dark;
}

// Gives the count, bounding box and mean colour of the dark pixels in a rectangle. The box is in
// the shot's coordinates, not relative to x0 and y0, and its right and bottom edges are inclusive.
Ink inkIn(const Shot& shot, int x0, int y0, int w, int h) {
    Ink ink;
    // Left and top start just past the far edges so that the first dark pixel pulls them in. With
    // no ink they stay there, so check count before using the box.
    ink.left = x0 + w;
    ink.top = y0 + h;
    std::array<long, 3> sum{};
    for (int y = std::max(0, y0); y < std::min(shot.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(shot.width, x0 + w); ++x) {
            const auto c = shot.at(x, y);
            // Dark means a mean channel value below 110: (109, 110, 110) adds up to 329 and
            // counts, (110, 110, 110) makes 330 and does not.
            if (c[0] + c[1] + c[2] >= 3 * 110) {
                continue;
            }
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            for (std::size_t i = 0; i < 3; ++i) {
                sum[i] += c[i];
            }
        }
    }
    // The count in the condition keeps a rectangle without ink from dividing by zero; its colour
    // stays as Ink sets it.
    for (std::size_t i = 0; i < 3 && ink.count > 0; ++i) {
        ink.colour[i] = static_cast<int>(sum[i] / ink.count);
    }
    return ink;
}

// Compares two shots band by band, each band lineHeight tall, and returns one message per
// difference; an empty result means they agree within the tolerances. Both shots are read at the
// same coordinates, so the text must sit at the same place in each. A lineHeight of zero or less
// compares nothing.
std::vector<std::string> linesDiffer(const Shot& got, const Shot& want, int x, int y, int w, int h,
                                     int lineHeight) {
    std::vector<std::string> found;
    for (int top = y; top < y + h && lineHeight > 0; top += lineHeight) {
        // The last band may be shorter: h = 50 with lineHeight = 20 gives bands of 20, 20 and 10.
        const int height = std::min(lineHeight, y + h - top);
        const Ink a = inkIn(got, x, top, w, height);
        const Ink b = inkIn(want, x, top, w, height);
        const std::string line = "the line at " + std::to_string(top) + ": ";
        // A band blank in both shots agrees. Blank in just one is reported once, and the checks
        // below are skipped, since an empty band has no real edges to compare.
        if (b.count == 0 || a.count == 0) {
            if ((a.count == 0) != (b.count == 0)) {
                found.push_back(line + (a.count == 0 ? "no ink, where the reference has some"
                                                     : "ink, where the reference has none"));
            }
            continue;
        }
        // The tolerance is a quarter of the reference's count, rounded down: against 10 pixels, 12
        // pass and 13 are reported; against 3, the count must match exactly.
        if (std::abs(a.count - b.count) > b.count / 4) {
            found.push_back(line + std::to_string(a.count) + " dark pixels, the reference " +
                            std::to_string(b.count));
        }
        // Up to three pixels of shift at either end are accepted. This check is separate from the
        // count, so one line can give two messages.
        if (std::abs(a.left - b.left) > 3 || std::abs(a.right - b.right) > 3) {
            found.push_back(line + "ink from " + std::to_string(a.left) + " to " +
                            std::to_string(a.right) + ", the reference's from " +
                            std::to_string(b.left) + " to " + std::to_string(b.right));
        }
    }
    return found;
}

namespace {

// Appends the value most significant byte first, the order PNG uses: 0x01020304 becomes 01 02 03
// 04.
void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// The length covers the data alone, while the checksum covers tag and data; hence the joined body.
// The tag must have four characters.
void chunk(std::vector<unsigned char>& png, const char* tag,
           const std::vector<unsigned char>& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    std::vector<unsigned char> body(tag, tag + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

int maskShift(unsigned long mask) {
    int shift = 0;
    // Without the test for zero, an empty mask would never show a set lowest bit and the loop
    // would not end.
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Stretches a channel of any width to 0..255. For mask 0xf800 and value 0x8000 the shift is 11,
// the maximum 31 and the channel 16, giving 16 * 255 / 31 = 131; a full channel gives exactly 255.
int maskScale(unsigned long mask, unsigned long value) {
    const unsigned long max = mask >> maskShift(mask);
    return max == 0 ? 0 : static_cast<int>(((value & mask) >> maskShift(mask)) * 255 / max);
}

// Closes a file stdio opened (a function object: taking fclose's address
// drops its attributes, which GCC 14 warns of).
struct CloseFile {
    void operator()(FILE* file) const { std::fclose(file); }
};

} // namespace

bool Shot::writePng(const std::string& path) const {
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        // Each PNG row begins with a filter byte; 0 means the pixels follow unchanged, the one
        // filter readPng accepts.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<long>(y) * width * 3,
                   rgb.begin() + static_cast<long>(y + 1) * width * 3);
    }
    // packedSize goes in as the room available and comes out as the bytes used, so the buffer is
    // cut to it before it becomes the IDAT data.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);
    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    std::unique_ptr<FILE, CloseFile> file(std::fopen(path.c_str(), "wb"));
    return file && std::fwrite(png.data(), 1, png.size(), file.get()) == png.size();
}

// Reads PNGs of the kind writePng makes: 8-bit RGB with unfiltered rows. Anything it rejects gives
// an empty Shot, so callers can tell failure by a width of 0.
Shot Shot::readPng(const std::string& path) {
    Shot shot;
    std::unique_ptr<FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return shot;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    auto get32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 |
               static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    std::vector<unsigned char> packed;
    int width = 0;
    int height = 0;
    // Starts after the 8-byte signature. A chunk takes 12 bytes besides its data: length, tag and
    // checksum, 4 each.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = get32(at);
        const std::string tag(bytes.begin() + static_cast<long>(at) + 4,
                              bytes.begin() + static_cast<long>(at) + 8);
        if (at + 12 + length > bytes.size()) {
            return shot;
        }
        const auto* body = bytes.data() + at + 8;
        if (tag == "IHDR") {
            width = static_cast<int>(get32(at + 8));
            height = static_cast<int>(get32(at + 12));
            if (body[8] != 8 || body[9] != 2) {
                return shot; // not 8-bit RGB
            }
        } else if (tag == "IDAT") {
            // A PNG may split its compressed stream over several IDAT chunks, so the pieces are
            // joined before unpacking.
            packed.insert(packed.end(), body, body + length);
        }
        at += 12 + length;
    }
    // One filter byte plus the pixels: a row 2 pixels wide takes 7 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3 + 1;
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (width <= 0 || height <= 0 ||
        uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size()) {
        return shot;
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
        if (row[0] != 0) {
            // Earlier rows may already be in shot.rgb, so a fresh Shot is returned instead of a
            // half-filled one.
            return Shot{};
        }
        shot.rgb.insert(shot.rgb.end(), row + 1, row + rowBytes);
    }
    // The size is set only once the rows are in, so the early returns above hand back a shot
    // without dimensions.
    shot.width = width;
    shot.height = height;
    return shot;
}

// The rectangle is in the window's own coordinates and must lie within it and on the screen, or
// the X server answers XGetImage with an error.
Shot capture(Display* display, Window window, int x, int y, int w, int h) {
    Shot shot;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const auto destroy = [](XImage* image) { XDestroyImage(image); };
    std::unique_ptr<XImage, decltype(destroy)> image(
        XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                  AllPlanes, ZPixmap),
        destroy);
    if (!image) {
        return shot;
    }
    shot.width = w;
    shot.height = h;
    shot.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    const Visual* visual = attributes.visual;
    // DirectColor goes through its colour map like PseudoColor, channel by
    // channel: a pixel's masks alone do not say what the screen shows.
    const bool trueColour = visual->c_class == TrueColor;
    std::map<unsigned long, std::array<int, 3>> palette;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const unsigned long pixel = XGetPixel(image.get(), px, py);
            std::array<int, 3> colour{};
            if (trueColour) {
                colour = {maskScale(visual->red_mask, pixel), maskScale(visual->green_mask, pixel),
                          maskScale(visual->blue_mask, pixel)};
            } else {
                // XQueryColor is a round trip to the server, so each distinct pixel value is asked
                // for once and then remembered. X gives 16-bit channels, and the shift by 8 keeps
                // the high byte: 0xffff becomes 255.
                auto found = palette.find(pixel);
                if (found == palette.end()) {
                    XColor query{};
                    query.pixel = pixel;
                    XQueryColor(display, attributes.colormap, &query);
                    found = palette
                                .emplace(pixel, std::array<int, 3>{query.red >> 8, query.green >> 8,
                                                                   query.blue >> 8})
                                .first;
                }
                colour = found->second;
            }
            auto* out = shot.rgb.data() + (static_cast<std::size_t>(py) * w + px) * 3;
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<unsigned char>(colour[static_cast<std::size_t>(c)]);
            }
        }
    }
    return shot;
}

Shot captureWindow(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return capture(display, window, 0, 0, attributes.width, attributes.height);
}

// Translating the window's (0, 0) gives its place on the screen even when a window manager has put
// it inside a frame; the position in its attributes would be relative to that frame.
std::array<int, 2> rootOrigin(Display* display, Window window) {
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

void clickAt(Display* display, int rootX, int rootY) {
    // The pointer must move first: a fake button event carries no position and lands wherever the
    // pointer is.
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// A keysym only picks the physical key. XK_a and XK_A usually share one, so a capital needs shift
// set as well.
void pressKey(Display* display, unsigned long keysym, bool shift) {
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (shift) {
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Shift is let go after the key, and must be, since the server would otherwise treat it as
    // held for later input.
    if (shift) {
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    }
    XSync(display, False);
}

namespace {
// The property's raw items and their size in bits, or nothing.
std::pair<std::vector<unsigned char>, int> rawProperty(Display* display, Window window,
                                                       const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::pair<std::vector<unsigned char>, int> raw{{}, 0};
    // The length limit counts 4-byte units, so up to 256 KiB is read. A property that does not
    // exist leaves data null and the result empty with format 0.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items out as longs.
        const std::size_t size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        raw.first.assign(data, data + count * size);
        raw.second = format;
        XFree(data);
    }
    return raw;
}
} // namespace

std::vector<long> longProperty(Display* display, Window window, const char* name) {
    const auto [bytes, format] = rawProperty(display, window, name);
    std::vector<long> values(format == 32 ? bytes.size() / sizeof(long) : 0);
    if (!values.empty()) {
        // Copied rather than cast, since the byte buffer holds longs only as raw bytes. Properties
        // of another format give an empty vector.
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(long));
    }
    return values;
}

std::string byteProperty(Display* display, Window window, const char* name) {
    const auto [bytes, format] = rawProperty(display, window, name);
    // Built from the whole range, so zero bytes inside are kept, as in WM_CLASS, which holds two
    // zero-terminated strings.
    return format == 8 ? std::string(bytes.begin(), bytes.end()) : std::string();
}

std::string legacyTitle(Display* display, Window window) {
    XTextProperty text{};
    if (XGetWMName(display, window, &text) == 0) {
        return {};
    }
    char** list = nullptr;
    int n = 0;
    std::string title;
    // A positive result counts characters that could not be converted; the text is still usable,
    // so only negative results are refused.
    if (Xutf8TextPropertyToTextList(display, &text, &list, &n) >= Success && n >= 1) {
        title = list[0];
    }
    if (list != nullptr) {
        XFreeStringList(list);
    }
    XFree(text.value);
    return title;
}

// Puts a black window over part of another, with x and y relative to that window: origin (100, 50)
// and offset (10, 20) place it at (110, 70). It does not follow if the window moves, and the
// caller ends it with removeCover.
Window coverPart(Display* display, Window window, int x, int y, int w, int h) {
    const auto [left, top] = rootOrigin(display, window);
    XSetWindowAttributes attributes{};
    // Keeps the window manager from framing or moving the cover, which must stay exactly where it
    // is put.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), left + x, top + y,
                      static_cast<unsigned>(w), static_cast<unsigned>(h), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    return cover;
}

void removeCover(Display* display, Window cover) {
    XDestroyWindow(display, cover);
    XSync(display, False);
}

void moveFocus(Display* display, Window window) {
    // The window must be viewable, or the server answers with an error. Should it later vanish,
    // focus goes to its parent.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
}

// Provokes a BadWindow error on purpose. XSync makes it arrive before the return; Xlib's default
// handler would end the process, so a caller that wants to go on needs its own handler installed
// first.
void mapDestroyedWindow(Display* display) {
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XMapWindow(display, gone);
    XSync(display, False);
}

namespace {
// Searches a window's children, and theirs, since window managers put each
// client inside a frame window of their own.
Window findBelow(Display* display, Window parent, const std::string& instance, int depth) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint) != 0) {
            if (hint.res_name != nullptr && instance == hint.res_name) {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display, children[i], &attributes);
                // A matching window that is not on screen is passed over, and the search goes on
                // through its children and siblings.
                if (attributes.map_state == IsViewable) {
                    found = children[i];
                }
            }
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        // The window itself is tried before its children, and the first match ends the search at
        // each level.
        if (found == 0 && depth > 0) {
            found = findBelow(display, children[i], instance, depth - 1);
        }
    }
    XFree(children);
    return found;
}
} // namespace

Window findWindowByClass(Display* display, const std::string& instance) {
    // Depth 3 reaches four levels below the root, the root's own children being the first. The
    // result is 0 when nothing viewable matches.
    return findBelow(display, DefaultRootWindow(display), instance, 3);
}

} // namespace xscreen
