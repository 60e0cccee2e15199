#include "app/platform/faces.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform {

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
    // Asked of the font mapper, not by listing faces: under Wine the first
    // listing reads every face there is (7 to 9 ms of each start), while
    // the mapper answers from what it holds. The face it picks is the one
    // asked for only if that one is installed; and in the Russian character
    // set only if the face has it (a Western "MS Sans Serif" shows boxes
    // for Cyrillic letters), the only language the program asks about.
    HFONT font = CreateFontA(0, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             language != nullptr ? RUSSIAN_CHARSET : DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, family != nullptr ? family : "");
    if (font == nullptr) {
        return false;
    }
    HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    char picked[LF_FACESIZE] = {};
    GetTextFaceA(screen, LF_FACESIZE, picked);
    const bool found = (family == nullptr || lstrcmpiA(picked, family) == 0) &&
                       (language == nullptr || GetTextCharset(screen) == RUSSIAN_CHARSET);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return found;
}

namespace {

// The pixels GDI inks for the question number in the family at the pixel
// size (the em, as FLTK asks for it); 0 where it is not drawn as that family
// or lacks one of its letters (a stand-in would be drawn).
int counterInk(const char* family, int pixelSize, bool bold) {
    HFONT font = CreateFontA(-pixelSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH, family);
    if (font == nullptr) {
        return 0;
    }
    constexpr int W = 256;
    constexpr int H = 64;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int inked = 0;
    if (dc != nullptr && bitmap != nullptr) {
        const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const HGDIOBJ oldFont = SelectObject(dc, font);
        const wchar_t counter[] = L"\x0412\x043e\x0440\x043e\x0441 \x2116"; // Ворос №
        constexpr int length = static_cast<int>(std::size(counter)) - 1;
        WORD glyphs[length] = {};
        GetGlyphIndicesW(dc, counter, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
        char drawnFamily[LF_FACESIZE] = {};
        GetTextFaceA(dc, LF_FACESIZE, drawnFamily);
        if (std::strcmp(drawnFamily, family) == 0 &&
            std::none_of(std::begin(glyphs), std::end(glyphs),
                         [](WORD g) { return g == 0xffff; })) {
            RECT all{0, 0, W, H};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutW(dc, 2, 2, counter, length);
            GdiFlush();
            const auto* pixel = static_cast<const unsigned*>(bits);
            for (int i = 0; i < W * H; ++i) {
                inked += (pixel[i] & 0xffffffu) != 0xffffffu ? 1 : 0;
            }
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    DeleteObject(font);
    return inked;
}

// Whether Windows draws the family visibly bold at the pixel size, as
// itself, with every letter: a bitmap face without the size is drawn at a
// size it has or as another face, and some faces' Cyrillic letters are not
// bold at every size.
bool drawsBold(const char* family, int pixelSize) {
    const int plain = counterInk(family, pixelSize, false);
    const int bold = counterInk(family, pixelSize, true);
    return plain > 0 && bold * 100 >= plain * 115;
}

} // namespace

const char* boldAt(const Face& face, int pixelSize) {
    if (drawsBold(face.family, pixelSize)) {
        return face.bold;
    }
    // Scalable faces of the same look, with Cyrillic bold letters: Tahoma
    // and Arial on Windows, Liberation Sans where Wine stands in for them
    // (Wine's Tahoma draws its Cyrillic letters bold only at small sizes).
    static constexpr Face standIns[] = {
        {"Tahoma", " Tahoma", "BTahoma"},
        {"Arial", " Arial", "BArial"},
        {"Liberation Sans", " Liberation Sans", "BLiberation Sans"},
    };
    for (const Face& standIn : standIns) {
        if (drawsBold(standIn.family, pixelSize)) {
            return standIn.bold;
        }
    }
    return face.bold;
}

} // namespace platform
