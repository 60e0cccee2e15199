// The window's first show on Windows: placed by its frame in the work area,
// in the show state the program was started with (a shortcut set to
// "Minimised" or "Maximised"), without a maximise box. Windows tells the
// frame's size before the window exists and honours the missing box itself,
// so nothing is watched afterwards.
#include "app/platform/window_frame.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

// FLTK's own switch for showing a window minimised and inactive; what
// Fl_Window::iconize() sets before a window's first show.
extern char fl_show_iconic;

namespace platform {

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

// Where the client area goes for the outer frame's corner to be at left, top.
void place(Fl_Window& window, int left, int top) {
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

void removeMaximiseBox(Fl_Window& window) {
    HWND hwnd = fl_xid(&window);
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    if ((style & WS_MAXIMIZEBOX) != 0) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// FLTK gives a resizable window a maximise box when it makes it. The box is
// taken out of the window's style as it is made, before its frame is first
// drawn or mapped, so that no second frame follows the first; the hook
// lasts as long as the show and sees only this thread's windows, of which
// only the form has a sizing frame.
class NoMaximiseBoxWhenMade {
  public:
    NoMaximiseBoxWhenMade()
        : hook_(SetWindowsHookExW(WH_CBT, creating, nullptr, GetCurrentThreadId())) {}
    ~NoMaximiseBoxWhenMade() {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
    }
    NoMaximiseBoxWhenMade(const NoMaximiseBoxWhenMade&) = delete;
    NoMaximiseBoxWhenMade& operator=(const NoMaximiseBoxWhenMade&) = delete;

  private:
    static LRESULT CALLBACK creating(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND) {
            const auto window = reinterpret_cast<HWND>(w);
            const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
            if ((style & WS_CHILD) == 0 && (style & WS_THICKFRAME) != 0) {
                SetWindowLongPtrW(window, GWL_STYLE,
                                  style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
            }
        }
        return CallNextHookEx(nullptr, code, w, l);
    }

    HHOOK hook_;
};

} // namespace

struct WindowFrame::Parts {};

WindowFrame::WindowFrame(Fl_Window& window) : window_(window) {}

WindowFrame::~WindowFrame() = default;

void WindowFrame::showFirst(int left, int top, const std::function<void()>& show) {
    place(window_, left, top);
    fl_show_iconic = startsMinimised() ? 1 : 0;
    {
        const NoMaximiseBoxWhenMade noMaximiseBox;
        show();
    }
    if (!window_.shown()) {
        return;
    }
    // Where the style could not be changed as the window was made.
    removeMaximiseBox(window_);
    // Maximised although there is no maximise box: the user asked for it.
    if (startShowState() == SW_SHOWMAXIMIZED) {
        ShowWindow(fl_xid(&window_), SW_SHOWMAXIMIZED);
    }
}

} // namespace platform
