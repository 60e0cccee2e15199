#include "app/platform/window_hints.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

// FLTK's own switch for showing a window minimised and inactive; what
// Fl_Window::iconize() sets before a window's first show.
extern char fl_show_iconic;

namespace {

// The show state from the program's start-up information, or SW_SHOWNORMAL.
WORD startShowState() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : SW_SHOWNORMAL;
}

bool startsMinimised() {
    switch (startShowState()) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        return true;
    default:
        return false;
    }
}

} // namespace

void requestNoMaximise(Fl_Window& window) {
    if (!window.shown()) {
        return;
    }
    HWND hwnd = fl_xid(&window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & WS_MAXIMIZEBOX) != 0) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Windows honours the missing maximise box itself.
MaximiseRefusal::MaximiseRefusal(Fl_Window& window) : window_(window) {}
MaximiseRefusal::~MaximiseRefusal() = default;
int MaximiseRefusal::watch(void*, void*) {
    return 0;
}

// Windows tells the frame's size before the window exists: nothing to watch.
FramePlacement::FramePlacement(Fl_Window& window) : window_(window) {}
FramePlacement::~FramePlacement() = default;
int FramePlacement::watch(void*, void*) {
    return 0;
}

void FramePlacement::place(int left, int top) {
    left_ = left;
    top_ = top;
    Fl_Window& window = window_;
    // The frame FLTK gives a resizable top-level window, less the maximise
    // box, around the client area.
    RECT frame{0, 0, window.w(), window.h()};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, FALSE, 0);
    const int outerW = frame.right - frame.left;
    const int outerH = frame.bottom - frame.top;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int x = std::max<int>(area.left, std::min<int>(left, area.right - outerW));
    const int y = std::max<int>(area.top, std::min<int>(top, area.bottom - outerH));
    // FLTK places windows by their client area.
    window.position(x - frame.left, y - frame.top);
}

// Windows shows the title as it is.
void setLegacyTitle(Fl_Window&, const char*) {}

void beforeFirstShow(Fl_Window&) {
    fl_show_iconic = startsMinimised() ? 1 : 0;
}

void afterFirstShow(Fl_Window& window) {
    // Maximised although there is no maximise box: the user asked for it.
    if (window.shown() && startShowState() == SW_SHOWMAXIMIZED) {
        ShowWindow(fl_xid(&window), SW_SHOWMAXIMIZED);
    }
}
