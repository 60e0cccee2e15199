#include "app/platform/picture_to_screen.h"

// windows.h first: the others need its types.
#include <windows.h>

#include <FL/Fl.H>
#include <FL/x.H>

namespace platform {

// On a 256-colour screen FLTK's own image drawing sends the picture, and
// Windows maps it to the system palette.
bool uploadPicture(Fl_Offscreen, const window::RgbImage&, int, int) {
    return false;
}

// A 32-bit DIB's pixels are 0x00RRGGBB; any screen that is not
// palette-based takes them, GDI converting to its own format as it copies.
ScreenLayout::ScreenLayout() {
    HDC screen = GetDC(nullptr);
    direct_ = screen != nullptr && (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) == 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
        red_[i] = i << 16;
        green_[i] = i << 8;
        blue_[i] = i;
    }
}

// One SetDIBitsToDevice call, where FLTK's image drawing would go through a
// strip buffer and a callback per row.
bool sendPicture(Fl_Offscreen pixmap, const std::vector<std::uint32_t>& pixels, int width,
                 int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (dc == nullptr) {
        return false;
    }
    const HGDIOBJ old = SelectObject(dc, pixmap);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int rows =
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    SelectObject(dc, old);
    DeleteDC(dc);
    return rows == height;
}

} // namespace platform
