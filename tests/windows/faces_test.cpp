// Whether a face with Cyrillic letters is installed, as the program asks
// the font mapper, against the sure but slow answer: the system's whole
// list of faces in the Russian character set.
#include "app/platform/faces.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

namespace {

// The families the system lists, in the given character set.
std::set<std::string> listedFamilies(BYTE charSet) {
    LOGFONTA wanted{};
    wanted.lfCharSet = charSet;
    std::set<std::string> families;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(
        screen, &wanted,
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) -> int {
            reinterpret_cast<std::set<std::string>*>(data)->insert(font->lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&families), 0);
    ReleaseDC(nullptr, screen);
    return families;
}

TEST(Faces, TheMapperKnowsWhatTheListSaysOfCyrillic) {
    const std::set<std::string> all = listedFamilies(DEFAULT_CHARSET);
    const std::set<std::string> cyrillic = listedFamilies(RUSSIAN_CHARSET);
    ASSERT_FALSE(cyrillic.empty()) << "the test needs a face with Cyrillic letters";
    ASSERT_NE(all.size(), cyrillic.size()) << "and one without";
    for (const std::string& family : all) {
        if (family[0] == '@') {
            continue; // a vertical face, written sideways, which no one asks for
        }
        EXPECT_EQ(platform::installed(family.c_str(), "ru"), cyrillic.count(family) == 1) << family;
        EXPECT_TRUE(platform::installed(family.c_str(), nullptr)) << family;
    }
    for (const char* absent : {"No Such Face", "Tahoma Sans Serif", ""}) {
        EXPECT_FALSE(platform::installed(absent, "ru")) << absent;
        EXPECT_FALSE(platform::installed(absent, nullptr)) << absent;
    }
    EXPECT_TRUE(platform::installed(nullptr, "ru"));
}

} // namespace
