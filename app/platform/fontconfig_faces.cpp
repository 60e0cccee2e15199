#include "app/platform/fontconfig_faces.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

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

std::string withoutComments(std::string xml) {
    for (std::size_t at = xml.find("<!--"); at != std::string::npos; at = xml.find("<!--", at)) {
        const std::size_t end = xml.find("-->", at);
        xml.erase(at, end == std::string::npos ? std::string::npos : end + 3 - at);
    }
    return xml;
}

// Where each element of the name stands in the text, from its opening tag to
// past its closing one ("<dir" also begins "<dirs": the name ends at a space
// or at ">").
struct Span {
    std::size_t at;
    std::size_t end;
};
std::vector<Span> elementsNamed(const std::string& xml, std::string_view name) {
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    std::vector<Span> found;
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const char next = xml[at + open.size()];
        const std::size_t end = xml.find(close, at);
        if (end == std::string::npos) {
            break;
        }
        if (next == ' ' || next == '>') {
            found.push_back({at, end + close.size()});
        }
    }
    return found;
}

// The system file's font folders and caches alone: its <dir> and <cachedir>
// elements, with none of its rules.
std::string foldersOf(const std::string& systemXml) {
    const std::string xml = withoutComments(systemXml);
    std::string folders = "<fontconfig>";
    for (const std::string_view name : {"dir", "cachedir"}) {
        for (const Span& element : elementsNamed(xml, name)) {
            folders.append(xml, element.at, element.end - element.at);
        }
    }
    return folders + "</fontconfig>";
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

FcConfig* loaded(const std::string& xml) {
    FcConfig* config = FcConfigCreate();
    if (config != nullptr &&
        (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()),
                                        FcFalse) != FcTrue ||
         FcConfigBuildFonts(config) != FcTrue)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// Whether a face is of one of the layout's families, by any of its names.
bool isLayoutFace(const FcPattern* face) {
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
        for (const Face& layout : layoutFaces()) {
            if (FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(layout.family)) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The folders that hold the layout's faces, as <dir> elements, in the order
// fontconfig has their files; empty where none is installed. One pass over
// the faces as loaded: a listing per family would copy every face twice.
std::string layoutFaceFolders(const std::string& systemXml) {
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> all(loaded(foldersOf(systemXml)),
                                                                    FcConfigDestroy);
    const FcFontSet* faces = all ? FcConfigGetFonts(all.get(), FcSetSystem) : nullptr;
    std::vector<std::string> folders;
    for (int i = 0; faces != nullptr && i < faces->nfont; ++i) {
        FcChar8* file = nullptr;
        if (!isLayoutFace(faces->fonts[i]) ||
            FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        const std::string folder =
            std::filesystem::path(reinterpret_cast<const char*>(file)).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    std::string dirs;
    for (const std::string& folder : folders) {
        dirs += "<dir>" + escaped(folder) + "</dir>\n";
    }
    return dirs;
}

// The system file with its own font folders replaced by these.
std::string withFolders(std::string xml, const std::string& dirs) {
    const std::vector<Span> folders = elementsNamed(xml, "dir");
    for (auto element = folders.rbegin(); element != folders.rend(); ++element) {
        xml.replace(element->at, element->end - element->at,
                    element == std::prev(folders.rend()) ? dirs : std::string());
    }
    return xml;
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
    const std::size_t rules = xml.find(AllRules);
    if (!in || rules == std::string::npos) {
        return nullptr;
    }
    const std::string dirs = layoutFaceFolders(xml);
    if (dirs.empty()) {
        return nullptr;
    }
    const auto folder = std::filesystem::path(SystemFile).parent_path() / "conf.d";
    xml.replace(rules, AllRules.size(), keptRules(folder));

    FcConfig* config = loaded(withFolders(withoutComments(xml), dirs));
    if (config != nullptr &&
        std::none_of(layoutFaces().begin(), layoutFaces().end(),
                     [&](const Face& face) { return installed(config, face.family, nullptr); })) {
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

} // namespace platform
