// The question number's face on Windows at the common densities: drawn by
// GDI as the program asks for it, the counter is bold and has its "№" sign.
// "MS Sans Serif" is a bitmap face with bold at few sizes; without a check
// the counter lost its bold at 120 dpi and up, and its sign at 144 dpi.
#include "app/form_metrics.h"
#include "app/platform/faces.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <FL/Fl.H>

#include <string>

namespace {

// The pixels GDI inks for a text in a face (FLTK's name: style letter, then
// family) at a pixel size, as FLTK asks for fonts.
int inkedPixels(const std::string& flName, int pixelSize, const std::wstring& text) {
    const bool bold = flName[0] == 'B';
    HFONT font = CreateFontA(-pixelSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH, flName.c_str() + 1);
    constexpr int W = 200;
    constexpr int H = 60;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, W, H};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    int inked = 0;
    const auto* pixel = static_cast<const unsigned*>(bits);
    for (int i = 0; i < W * H; ++i) {
        inked += (pixel[i] & 0xffffff) != 0xffffff ? 1 : 0;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteDC(dc);
    return inked;
}

class CounterFace : public ::testing::TestWithParam<int> {};

TEST_P(CounterFace, IsBoldAndHasTheNumberSign) {
    const window::FormMetrics m = window::formMetricsFor(GetParam());
    window::installBoldFace(m);
    const std::string bold = Fl::get_font(m.boldFont);
    const std::string plain = Fl::get_font(m.font);
    ASSERT_EQ(bold[0], 'B') << bold;
    const std::wstring counter = L"\x0412\x043e\x0440\x043e\x0441 \x2116"
                                 L"25"; // Ворос №25
    const int boldInk = inkedPixels(bold, m.label2FontSize, counter);
    std::string sameNotBold = bold;
    sameNotBold[0] = ' ';
    const int plainInk = inkedPixels(sameNotBold, m.label2FontSize, counter);
    EXPECT_GT(boldInk * 100, plainInk * 115)
        << bold << " at " << m.label2FontSize << " px is drawn bold";
    // The sign drawn is not an N (a face without it draws a stand-in).
    EXPECT_NE(inkedPixels(bold, m.label2FontSize, L"\x2116"),
              inkedPixels(bold, m.label2FontSize, L"N"))
        << bold << " at " << m.label2FontSize << " px has the number sign";
    if (GetParam() == 96) {
        EXPECT_EQ(bold.substr(1), plain.substr(1)) << "the form's own face, as designed";
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, CounterFace, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

} // namespace
