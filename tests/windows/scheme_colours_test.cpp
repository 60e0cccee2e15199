// The desktop's colour scheme as the form takes it: read from the system's
// colours, and read again when Windows says they changed. The colours are
// changed in the test's own process (Wine keeps each process's copy of
// them, so a change made elsewhere reaches a running program only on
// Windows itself); the message goes straight to the watched window.
#include "app/platform/scheme_colours.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>

namespace {

using platform::Rgb;

constexpr std::array Elements{COLOR_BTNFACE, COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_GRAYTEXT};

class SchemeColours : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::size_t i = 0; i < Elements.size(); ++i) {
            saved[i] = GetSysColor(Elements[i]);
        }
    }
    void TearDown() override { SetSysColors(Elements.size(), Elements.data(), saved.data()); }

    static void set(Rgb face, Rgb text, Rgb buttonText, Rgb grey) {
        std::array<COLORREF, Elements.size()> colours{};
        const Rgb all[] = {face, text, buttonText, grey};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = RGB(all[i].red, all[i].green, all[i].blue);
        }
        ASSERT_TRUE(SetSysColors(Elements.size(), Elements.data(), colours.data()));
    }

    std::array<COLORREF, Elements.size()> saved{};
};

TEST_F(SchemeColours, TheFormTakesTheSystemColoursAndKeepsThePictureForDarkTextOnly) {
    struct Case {
        const char* scheme;
        Rgb face, text, buttonText, grey;
        bool pictureShown;
    };
    const Case cases[] = {
        {"classic", {212, 208, 200}, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}, true},
        {"high contrast black", {0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0}, false},
        {"high contrast white", {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 128, 0}, true},
        {"yellow text on navy", {0, 0, 128}, {255, 255, 0}, {255, 255, 0}, {192, 192, 192}, false},
        {"navy text on grey", {192, 192, 192}, {0, 0, 128}, {0, 0, 128}, {96, 96, 96}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        set(c.face, c.text, c.buttonText, c.grey);
        const platform::SchemeColours read = platform::schemeColours();
        EXPECT_EQ(read.face, c.face);
        EXPECT_EQ(read.text, c.text);
        EXPECT_EQ(read.buttonText, c.buttonText);
        EXPECT_EQ(read.disabledText, c.grey);
        // Wine cannot switch the high-contrast setting itself on.
        EXPECT_EQ(read.pictureShown, c.pictureShown);
    }
}

TEST_F(SchemeColours, ChangesAreReportedUntilTheWatchEnds) {
    HWND window =
        CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int changes = 0;
    {
        platform::SchemeWatch watch([&changes] { ++changes; });
        watch.attachNative(window);
        set({0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0});
        SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
        EXPECT_EQ(changes, 1);
        SendMessageW(window, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        EXPECT_EQ(changes, 2);
        SendMessageW(window, WM_SIZE, 0, 0);
        EXPECT_EQ(changes, 2) << "other messages are not a change of scheme";
    }
    SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(changes, 2) << "reported after the watch ended";
    DestroyWindow(window);
}

} // namespace
