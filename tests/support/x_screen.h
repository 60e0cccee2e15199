#pragma once

#include <array>
#include <string>
#include <vector>

// Reading a window's pixels and sending it real input through XTest.
// Xlib's types, named without its header, whose macros clash with GoogleTest.
struct _XDisplay;

namespace xscreen {

using Display = ::_XDisplay;
using Window = unsigned long;

struct Shot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // three bytes per pixel

    std::array<int, 3> at(int x, int y) const;
    // Pixels of a strong red (the question number's colour) in the top-left
    // width x height of the shot.
    int redPixels(int width, int height) const;
    // Pixels near black, as text is drawn: a label's ink.
    int darkPixels() const;
    bool writePng(const std::string& path) const;
    // Reads a PNG that writePng wrote (8-bit RGB, no row filters); an empty
    // shot for anything else.
    static Shot readPng(const std::string& path);
};

// The dark pixels of a box of a shot, as a line of text leaves them: how
// many, where they reach, their mean colour. A rasteriser of another release
// draws letters a little differently, so texts are compared by their ink.
struct Ink {
    int count = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    std::array<int, 3> colour{};
};
Ink inkIn(const Shot& shot, int x, int y, int w, int h);

// Each line of a text drawn in a box, one line height apart from its top,
// compared by its ink with the same line of a reference: the differences
// found, in words; none when every line matches.
std::vector<std::string> linesDiffer(const Shot& got, const Shot& want, int x, int y, int w, int h,
                                     int lineHeight);

// The pixels of a rectangle of the window, as the screen shows them.
Shot capture(Display* display, Window window, int x, int y, int w, int h);
Shot captureWindow(Display* display, Window window);

// Where the window's top-left corner lies on the screen.
std::array<int, 2> rootOrigin(Display* display, Window window);

// Moves the pointer to a screen position and clicks the left button there.
void clickAt(Display* display, int rootX, int rootY);
// Presses and releases a key, with Shift held if asked.
void pressKey(Display* display, unsigned long keysym, bool shift = false);

// A window property of 32-bit items (as Xlib hands them out, longs), and
// one of bytes as they stand; empty when it is not set.
std::vector<long> longProperty(Display* display, Window window, const char* name);
std::string byteProperty(Display* display, Window window, const char* name);
// The legacy WM_NAME, decoded to UTF-8 from whatever encoding it is in.
std::string legacyTitle(Display* display, Window window);

// Lays a black window of another client over part of a window (its own
// coordinates), as a menu or a dialog passing over it does; then takes it away.
Window coverPart(Display* display, Window window, int x, int y, int w, int h);
void removeCover(Display* display, Window cover);
// Gives the keyboard focus to a window, as a window manager does when the
// user activates it.
void moveFocus(Display* display, Window window);

// Asks the server to map a window that was just destroyed: the server answers
// with a BadWindow error to the connection's error handler.
void mapDestroyedWindow(Display* display);

// The first shown top-level window whose WM_CLASS instance is the given
// name, inside a window manager's frame or not.
Window findWindowByClass(Display* display, const std::string& instance);

} // namespace xscreen
