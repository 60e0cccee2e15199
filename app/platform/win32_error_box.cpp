// Errors in the system's own message box.
#include "app/platform/error_box.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

} // namespace

namespace platform {

void showErrorBox(std::string_view title, std::string_view text) {
    // Owned by the active window, which the box keeps disabled while it is up.
    MessageBoxW(GetActiveWindow(), wide(text).c_str(), wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void reportStartFailure(std::string_view title, std::string_view text) {
    std::fprintf(stderr, "lorventa: %.*s\n", static_cast<int>(text.size()), text.data());
    MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace platform
