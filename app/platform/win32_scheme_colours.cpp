// The system colours a classic Windows form is drawn in, and the messages
// Windows sends every top-level window when the user changes them.
#include "app/platform/scheme_colours.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <commctrl.h>

namespace platform {

namespace {

constexpr UINT_PTR SubclassId = 2;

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

LRESULT CALLBACK watchProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                DWORD_PTR changed) {
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE || message == WM_THEMECHANGED) {
        (*reinterpret_cast<std::function<void()>*>(changed))();
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, watchProcedure, SubclassId);
    }
    return DefSubclassProc(window, message, w, l);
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
    if (window_ != nullptr && IsWindow(static_cast<HWND>(window_))) {
        RemoveWindowSubclass(static_cast<HWND>(window_), watchProcedure, SubclassId);
    }
}

void SchemeWatch::attach(Fl_Window& window) {
    attachNative(fl_xid(&window));
}

void SchemeWatch::attachNative(void* window) {
    HWND native = static_cast<HWND>(window);
    if (native != nullptr && window_ == nullptr &&
        SetWindowSubclass(native, watchProcedure, SubclassId,
                          reinterpret_cast<DWORD_PTR>(&changed_))) {
        window_ = native;
    }
}

} // namespace platform
