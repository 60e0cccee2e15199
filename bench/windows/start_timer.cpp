// Starts a Windows program and reports, in ms from the start, when its
// top-level window shows, when drawing on it begins (the first look at its
// client area that is not one flat colour) and when drawing falls quiet (the
// last change before `quiet` ms pass with none); its working set then. The
// window is looked at on the screen, every millisecond, as the user sees it.
// Then it asks the window to close. One line of "key=value" pairs.
//
//   start_timer [--quiet MS] -- program [args]
// windows.h first: the others need its types.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

double msSince(LARGE_INTEGER start, LARGE_INTEGER now, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// A command line in which every word reads back as given.
std::wstring commandLine(int argc, wchar_t** argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) {
        line += i == 0 ? L"\"" : L" \"";
        line += argv[i];
        line += L"\"";
    }
    return line;
}

struct Search {
    DWORD processId;
    HWND found;
};

// The process's first visible top-level window with a size.
HWND windowOf(DWORD processId) {
    Search search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            RECT r{};
            if (owner == s->processId && IsWindowVisible(window) &&
                GetWindow(window, GW_OWNER) == nullptr && GetClientRect(window, &r) &&
                r.right > 0 && r.bottom > 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The client area as it shows on the screen, as 32-bit pixels.
std::vector<DWORD> look(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = r.right;
    const int height = r.bottom;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        std::memcpy(pixels.data(), bits, pixels.size() * sizeof(DWORD));
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

bool flat(const std::vector<DWORD>& pixels) {
    for (const DWORD p : pixels) {
        if (p != pixels.front()) {
            return false;
        }
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int quietMs = 300;
    int i = 1;
    for (; i < argc && std::wcscmp(argv[i], L"--") != 0; ++i) {
        if (std::wcscmp(argv[i], L"--quiet") == 0 && i + 1 < argc) {
            quietMs = std::wcstol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "start_timer: unknown option %ls\n", argv[i]);
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: start_timer [--quiet MS] -- program [args]\n");
        return 2;
    }
    std::wstring line = commandLine(argc - i - 1, argv + i + 1);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const LARGE_INTEGER start = counter();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "start_timer: cannot start %ls (error %lu)\n", argv[i + 1],
                     GetLastError());
        return 1;
    }

    HWND window = nullptr;
    std::optional<LARGE_INTEGER> shown, firstDraw, lastChange;
    std::vector<DWORD> last;
    const double limitMs = 20000;
    for (;;) {
        const LARGE_INTEGER now = counter();
        if (window == nullptr && (window = windowOf(process.dwProcessId)) != nullptr) {
            shown = now;
        }
        if (window != nullptr) {
            auto seen = look(window);
            if (seen != last && !flat(seen)) {
                if (!firstDraw) {
                    firstDraw = now;
                }
                lastChange = now;
            }
            last = std::move(seen);
        }
        if (lastChange && msSince(*lastChange, now, frequency) >= quietMs) {
            break;
        }
        if (msSince(start, now, frequency) >= limitMs ||
            WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            std::fprintf(stderr, "start_timer: %ls never drew a window\n", argv[i + 1]);
            TerminateProcess(process.hProcess, 1);
            return 1;
        }
        Sleep(1);
    }

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    std::printf("mapped_ms=%.2f first_draw_ms=%.2f painted_ms=%.2f rss_kib=%lu\n",
                msSince(start, *shown, frequency), msSince(start, *firstDraw, frequency),
                msSince(start, *lastChange, frequency),
                static_cast<unsigned long>(memory.WorkingSetSize / 1024));
    std::fflush(stdout);

    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
