#include "app/platform/faces.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace fonts {

std::span<const Face> layoutFaces() {
    // Tahoma is on every Windows, with Cyrillic letters, and nearly as
    // narrow as "MS Sans Serif".
    static constexpr Face faces[] = {
        {"MS Sans Serif", " MS Sans Serif", "BMS Sans Serif"},
        {"Tahoma", " Tahoma", "BTahoma"},
    };
    return faces;
}

void prepare() {}

bool installed(const char* family, const char* language) {
    LOGFONTA wanted{};
    // Cyrillic is the only language the program asks about: a face counts
    // only in its Russian character set (a Western "MS Sans Serif" shows
    // boxes for Cyrillic letters).
    wanted.lfCharSet = language != nullptr ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
    if (family != nullptr) {
        strncpy_s(wanted.lfFaceName, family, LF_FACESIZE - 1);
    }
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(
        screen, &wanted,
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) -> int {
            *reinterpret_cast<bool*>(data) = true;
            return 0; // one is enough
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace fonts
