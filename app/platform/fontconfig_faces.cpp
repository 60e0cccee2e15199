/*
 * Starts fontconfig with a cut-down configuration and tells which faces are installed. prepare()
 * asks leanConfiguration() for the system's file with its folder include swapped for the few rule
 * files kept() lets through, and makes the result fontconfig's current configuration. Where that
 * gives null nothing is set, and fontconfig loads its full rules on first use. The two-argument
 * installed() asks the current configuration, so prepare() has to run before it.
 */
#include "app/platform/fontconfig_faces.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fonts {

namespace {

constexpr std::string_view SystemFile = "/etc/fonts/fonts.conf";
constexpr std::string_view AllRules = "<include ignore_missing=\"yes\">conf.d</include>";

// The system's rule files kept, by their number: rendering (10, 11), the
// user's and the local files (50, 51), bitmap fonts (70), synthetic styles
// (90). The others map families to families, or (20) unhint DejaVu and Vera
// at small sizes, faces the lean configuration is never used for.
bool kept(const std::filesystem::path& file) {
    // The hyphen is part of each prefix: "10-x.conf" is kept, while "100-x.conf" and "30-x.conf"
    // are not.
    static constexpr std::string_view Numbers[] = {"10-", "11-", "50-", "51-", "70-", "90-"};
    const std::string name = file.filename().string();
    return file.extension() == ".conf" &&
           std::any_of(std::begin(Numbers), std::end(Numbers),
                       [&](std::string_view n) { return name.starts_with(n); });
}

std::string keptRules(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be opened gives no entries, so the result is empty and the include just
    // drops out of the text.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (kept(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end()); // fontconfig reads a folder in this order
    std::string includes;
    for (const auto& file : files) {
        includes += "<include ignore_missing=\"yes\">" + file.string() + "</include>\n";
    }
    return includes;
}

} // namespace

bool installed(FcConfig* config, const char* family, const char* language) {
    // Only the current configuration needs fontconfig initialised. For a given one FcInit() is
    // skipped, as it would load the full rules that the lean configuration is there to avoid.
    if (config == nullptr && FcInit() == FcFalse) {
        return false;
    }
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
    if (!pattern || !objects) {
        return false;
    }
    // With neither family nor language the pattern stays empty and matches every font, so the
    // answer is whether there is any font at all.
    if (family != nullptr) {
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    if (language != nullptr) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> found(
        FcFontList(config, pattern.get(), objects.get()), FcFontSetDestroy);
    return found && found->nfont > 0;
}

FcConfig* leanConfiguration() {
    if (std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr) {
        return nullptr;
    }
    std::ifstream in{std::string(SystemFile)};
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    // The include must stand in the file exactly as AllRules spells it; another spelling, or a
    // file that cannot be opened, gives null.
    const std::size_t rules = xml.find(AllRules);
    if (!in || rules == std::string::npos) {
        return nullptr;
    }
    const auto folder = std::filesystem::path(SystemFile).parent_path() / "conf.d";
    xml.replace(rules, AllRules.size(), keptRules(folder));

    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return nullptr;
    }
    const bool loaded =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                       FcFalse) == FcTrue &&
        FcConfigBuildFonts(config) == FcTrue;
    // Asked of the new configuration before it becomes current. One layout face is enough:
    // Liberation Sans without MS Sans Serif still keeps it.
    if (!loaded || std::none_of(layoutFaces().begin(), layoutFaces().end(), [&](const Face& face) {
            return installed(config, face.family, nullptr);
        })) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

std::span<const Face> layoutFaces() {
    // Liberation Sans has Arial's widths, and Cyrillic letters.
    static constexpr Face faces[] = {
        {"MS Sans Serif", " MS Sans Serif", "BMS Sans Serif"},
        {"Liberation Sans", " Liberation Sans", "BLiberation Sans"},
    };
    return faces;
}

bool installed(const char* family, const char* language) {
    return installed(nullptr, family, language);
}

// fontconfig's faces here are scalable, or stood in for by scalable ones.
const char* boldAt(const Face& face, int) {
    return face.bold;
}

void prepare() {
    if (FcConfig* config = leanConfiguration()) {
        FcConfigSetCurrent(config); // holds its own reference
        FcConfigDestroy(config);
    }
}

} // namespace fonts
