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

// Light as a reader sees it: the usual weights of the three primaries.
bool light(Rgb colour) {
    return 299 * colour.red + 587 * colour.green + 114 * colour.blue > 128 * 1000;
}

bool watch(void* changed, HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED) {
        (*static_cast<std::function<void()>*>(changed))();
    }
    return false; // the window hears of it too
}

} // namespace

SchemeColours schemeColours() {
    SchemeColours colours;
    colours.face = systemColour(COLOR_BTNFACE);
    colours.text = systemColour(COLOR_WINDOWTEXT);
    colours.buttonText = systemColour(COLOR_BTNTEXT);
    colours.disabledText = systemColour(COLOR_GRAYTEXT);
    colours.pictureShown = !highContrastOn() && !light(colours.text);
    return colours;
}

SchemeWatch::~SchemeWatch() {
    if (window_ != nullptr) {
        win32::removeMessageFilter(static_cast<HWND>(window_), watch, &changed_);
    }
}

void SchemeWatch::attach(Fl_Window& window) {
    attachNative(fl_xid(&window));
}

void SchemeWatch::attachNative(void* window) {
    HWND native = static_cast<HWND>(window);
    if (native != nullptr && window_ == nullptr &&
        win32::addMessageFilter(native, watch, &changed_)) {
        window_ = native;
    }
}

} // namespace platform
