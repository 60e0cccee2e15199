// The system colours a classic Windows form is drawn in, and the messages
// Windows sends every top-level window when the user changes them.
#include "app/platform/scheme_colours.h"

#include "app/platform/win32_message_filter.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

namespace {

Rgb systemColour(int element) {
    const COLORREF colour = GetSysColor(element);
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

bool highContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool watch(void* changed, HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED) {
        (*static_cast<std::function<void()>*>(changed))();
    }
    return false; // the window hears of it too
}

} // namespace

SchemeColours schemeColours() {
    return formColoursUnder({
        .buttonFace = systemColour(COLOR_BTNFACE),
        .windowText = systemColour(COLOR_WINDOWTEXT),
        .buttonText = systemColour(COLOR_BTNTEXT),
        .grayText = systemColour(COLOR_GRAYTEXT),
        .highContrast = highContrastOn(),
    });
}

SchemeWatch::~SchemeWatch() {
    if (window_ != nullptr) {
        removeMessageFilter(static_cast<HWND>(window_), watch, &changed_);
    }
}

void SchemeWatch::attach(Fl_Window& window) {
    attachNative(fl_xid(&window));
}

void SchemeWatch::attachNative(void* window) {
    HWND native = static_cast<HWND>(window);
    if (native != nullptr && window_ == nullptr && addMessageFilter(native, watch, &changed_)) {
        window_ = native;
    }
}

} // namespace platform
