// The lean fontconfig configuration finds the layout's faces and draws them
// the same way as the system's whole configuration, with the user's own
// settings, and holds no more than the folders those faces are in.
#include "app/platform/fontconfig_faces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using Config = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

Config lean() {
    return {platform::leanConfiguration(), FcConfigDestroy};
}
Config whole() {
    return {FcInitLoadConfigAndFonts(), FcConfigDestroy};
}

// The files of the faces of a family (nullptr: of every face).
std::set<std::string> files(FcConfig* config, const char* family = nullptr) {
    std::set<std::string> found;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(),
                                                                      FcPatternDestroy);
    if (family != nullptr) {
        FcPatternAddString(all.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FILE, nullptr), FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
        FcFontList(config, all.get(), objects.get()), FcFontSetDestroy);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            found.insert(reinterpret_cast<const char*>(file));
        }
    }
    return found;
}

// How the face would be drawn at the form's size: the file and every
// rendering setting that fontconfig decides.
std::string rendering(FcConfig* config, const char* family, bool bold) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_PIXEL_SIZE, FcTypeDouble, 11.0,
                       FC_WEIGHT, FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                       nullptr),
        FcPatternDestroy);
    // The order matters: the configuration's pattern rules run first, then the defaults fill in
    // what they left unset, and only then is the match made. FcFontMatch itself applies the rules
    // aimed at the font, so a user's target="font" edits show in the result.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(config, pattern.get(), &result), FcPatternDestroy);
    if (!match) {
        return "no match";
    }
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> wanted(
        FcObjectSetBuild(FC_FILE, FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA,
                         FC_LCD_FILTER, FC_EMBOLDEN, FC_EMBEDDED_BITMAP, nullptr),
        FcObjectSetDestroy);
    // Only the wanted properties are kept, so a difference in, say, the family name or the
    // language list cannot make two equal renderings compare unequal.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> kept(
        FcPatternFilter(match.get(), wanted.get()), FcPatternDestroy);
    // The unparsed name gives settings as name=value, such as antialias=False, which the tests
    // search for. The caller owns the string, so it is copied before being freed.
    FcChar8* text = FcNameUnparse(kept.get());
    std::string out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    FcStrFree(text);
    return out;
}

TEST(FontConfiguration, SameFontsDrawnTheSameWay) {
    const Config leanConfig = lean();
    ASSERT_NE(leanConfig, nullptr) << "the layout's face is installed, so the lean set-up applies";
    const Config wholeConfig = whole();
    std::set<std::filesystem::path> layoutFolders;
    for (const auto& layoutFace : platform::layoutFaces()) {
        const char* face = layoutFace.family;
        EXPECT_EQ(files(leanConfig.get(), face), files(wholeConfig.get(), face)) << face;
        if (!platform::installed(wholeConfig.get(), face, nullptr)) {
            continue; // the program asks only for a face that is there
        }
        for (const auto& file : files(wholeConfig.get(), face)) {
            layoutFolders.insert(std::filesystem::path(file).parent_path());
        }
        for (const bool bold : {false, true}) {
            SCOPED_TRACE(std::string(face) + (bold ? " bold" : ""));
            EXPECT_EQ(rendering(leanConfig.get(), face, bold),
                      rendering(wholeConfig.get(), face, bold));
        }
    }
    // Every face of the lean set is in one of those folders: a match looks
    // at them alone, however many faces the desktop has.
    const auto all = files(leanConfig.get());
    EXPECT_LT(all.size(), files(wholeConfig.get()).size());
    for (const auto& file : all) {
        EXPECT_EQ(layoutFolders.count(std::filesystem::path(file).parent_path()), 1U) << file;
    }
}

TEST(FontConfiguration, TheUsersOwnSettingsHold) {
    // A user who wants no antialiasing and no hinting, in the usual place.
    const auto home = std::filesystem::path(::testing::TempDir()) /
                      ("lorventa-fontconfig-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "fontconfig");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before either configuration is loaded.
    std::ofstream(home / "fontconfig" / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><match target=\"font\">"
           "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
           "<edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const></edit>"
           "</match></fontconfig>\n";
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const Config leanConfig = lean();
    const Config wholeConfig = whole();
    // Restored before the first assertion, since a failed ASSERT returns at once and would leave
    // later tests with the temporary directory. A variable that was unset is unset again, not left
    // empty.
    if (previous != nullptr) {
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    // Both configurations have already parsed the file, so the directory can go.
    std::filesystem::remove_all(home);
    ASSERT_NE(leanConfig, nullptr);
    const std::string drawn = rendering(leanConfig.get(), "Liberation Sans", false);
    // These two checks show that the user's file was read; the comparison below would also pass if
    // both configurations had ignored it. The constant hintnone is written out as 0.
    EXPECT_NE(drawn.find("antialias=False"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("hintstyle=0"), std::string::npos) << drawn;
    EXPECT_EQ(drawn, rendering(wholeConfig.get(), "Liberation Sans", false));
}

// With FONTCONFIG_FILE set, leanConfiguration gives null. The variable matters only during the
// load, so it is cleared before the check.
TEST(FontConfiguration, AChosenConfigurationIsLeftWhole) {
    setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1);
    const Config leanConfig = lean();
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(leanConfig, nullptr);
}

} // namespace
