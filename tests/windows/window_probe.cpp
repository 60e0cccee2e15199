// Tells what Windows knows of the program's window, for the tests that drive
// the Windows program from outside (under Wine, through the X server): one
// line of "name value" pairs, or "none" with status 1 when there is no window.
// windows.h first: the others need its types.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// The first screen point along the title bar's middle that is the given part
// of the frame, searched from the right; 0,0 when there is none.
POINT titleBarPart(HWND window, const RECT& outer, LRESULT part) {
    const int y = outer.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = outer.right - 1; x > outer.left; --x) {
        if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == part) {
            return {x - 3, y};
        }
    }
    return {0, 0};
}

// Whether the window's process has loaded a library, by its file name.
bool loadedBy(HWND window, const wchar_t* library) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    HMODULE modules[512];
    DWORD size = 0;
    bool found = false;
    if (K32EnumProcessModules(process, modules, sizeof modules, &size)) {
        for (DWORD i = 0; i < size / sizeof(HMODULE) && !found; ++i) {
            wchar_t name[MAX_PATH];
            found = K32GetModuleBaseNameW(process, modules[i], name, MAX_PATH) != 0 &&
                    lstrcmpiW(name, library) == 0;
        }
    }
    CloseHandle(process);
    return found;
}

} // namespace

int main() {
    HWND window = FindWindowW(nullptr, L"Лорвента");
    if (window == nullptr) {
        std::puts("none");
        return 1;
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    wchar_t title[128] = {};
    GetWindowTextW(window, title, 128);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const POINT close = titleBarPart(window, outer, HTCLOSE);
    std::printf("outer %ld %ld %ld %ld client %ld %ld %ld %ld maximisebox %d minimisebox %d "
                "sizebox %d iconic %d zoomed %d active %d dpi %d close %ld %ld oleacc %d "
                "comctl32 %d shell32 %d title %s\n",
                outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, origin.x,
                origin.y, client.right, client.bottom, (style & WS_MAXIMIZEBOX) != 0 ? 1 : 0,
                (style & WS_MINIMIZEBOX) != 0 ? 1 : 0, (style & WS_THICKFRAME) != 0 ? 1 : 0,
                IsIconic(window) ? 1 : 0, IsZoomed(window) ? 1 : 0,
                GetForegroundWindow() == window ? 1 : 0, dpi, close.x, close.y,
                loadedBy(window, L"oleacc.dll") ? 1 : 0, loadedBy(window, L"comctl32.dll") ? 1 : 0,
                loadedBy(window, L"shell32.dll") ? 1 : 0, utf8(title).c_str());
    return 0;
}
