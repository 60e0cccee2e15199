// The Windows installer under Wine, each test in a fresh prefix of its own:
// a quiet install as a user without administrator rights, the Start-menu
// shortcut and the Apps entry it makes, the program started from the
// shortcut, a later version installed over it, and a quiet uninstall that
// leaves nothing of the program behind.
#include "tests/support/wine_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace winetest;
namespace fs = std::filesystem;

// What the install probe says: each name with the values it was given.
using Report = std::multimap<std::string, std::string>;

class WindowsInstaller : public WindowsProgram {
  protected:
    void SetUp() override {
        prefix =
            (fs::temp_directory_path() / ("lorventa-install-" + std::to_string(getpid()))).string();
        fs::remove_all(prefix);
        wine({"wineboot", "--init"});
        wine({"wineserver", "-w"});
        // The fonts the program's window is drawn with, as in the project's prefix.
        const fs::path fonts = fs::path(LORVENTA_WINE_PREFIX) / "drive_c/windows/Fonts";
        for (const auto& font : fs::directory_iterator(fonts)) {
            fs::copy_file(font.path(),
                          fs::path(prefix) / "drive_c/windows/Fonts" / font.path().filename(),
                          fs::copy_options::skip_existing);
        }
        WindowsProgram::SetUp();
    }

    void TearDown() override {
        WindowsProgram::TearDown();
        wine({"wineserver", "-k"});
        wine({"wineserver", "-w"});
        fs::remove_all(prefix);
    }

    // Runs a Windows command line and waits until every process it started
    // in the prefix has ended (an uninstaller runs on as a copy of itself).
    void runAndSettle(const std::vector<std::string>& command) {
        wine(command);
        wine({"wineserver", "-w"});
    }

    Report ask() {
        Report report;
        std::istringstream lines(wine({"wine", LORVENTA_INSTALL_PROBE}));
        for (std::string line; std::getline(lines, line);) {
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            const auto tab = line.find('\t');
            if (tab != std::string::npos) {
                report.emplace(line.substr(0, tab), line.substr(tab + 1));
            }
        }
        return report;
    }

    static std::string value(const Report& report, const std::string& name) {
        const auto it = report.find(name);
        return it == report.end() ? std::string() : it->second;
    }

    // A Windows path as a path in the prefix on this side.
    fs::path unixPath(const std::string& windowsPath) {
        std::string path = wine({"winepath", "-u", windowsPath});
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) {
            path.pop_back();
        }
        return path;
    }

    // Every file and folder under the prefix's drive that carries the
    // program's name, in any case and either spelling.
    std::vector<std::string> namedForTheProgram() {
        std::vector<std::string> found;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(
                 fs::path(prefix) / "drive_c", fs::directory_options::skip_permission_denied,
                 error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_symlink()) {
                it.disable_recursion_pending(); // the profile's links into Z:
                continue;
            }
            std::string name = it->path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name.find("lorventa") != std::string::npos ||
                name.find("Лорвента") != std::string::npos) {
                found.push_back(it->path().string());
            }
        }
        return found;
    }

    // Lines of the prefix's registry files that name the program: by its
    // Latin name, or by its Russian one as Wine writes it (\x41b\x43e...).
    std::vector<std::string> registryLinesForTheProgram() {
        wine({"wineserver", "-k"});
        wine({"wineserver", "-w"}); // the registry written out
        std::vector<std::string> found;
        for (const char* file : {"user.reg", "system.reg", "userdef.reg"}) {
            std::ifstream in(fs::path(prefix) / file);
            for (std::string line; std::getline(in, line);) {
                std::string lower = line;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (lower.find("lorventa") != std::string::npos ||
                    lower.find("\\x41b\\x43e\\x440\\x432\\x435\\x43d\\x442\\x430") !=
                        std::string::npos) {
                    found.push_back(std::string(file) + ": " + line);
                }
            }
        }
        return found;
    }
};

TEST_F(WindowsInstaller, QuietInstallMakesShortcutAndEntryAndTheProgramRunsFromIt) {
    runAndSettle({"wine", LORVENTA_INSTALLER, "/S"});
    const Report report = ask();

    // The Apps entry: one, with the program's name, version and publisher,
    // its icon, its size and both ways to remove it.
    ASSERT_EQ(report.count("entry"), 1u) << "the installer made no entry, or more than one";
    EXPECT_EQ(value(report, "entry-DisplayVersion"), LORVENTA_VERSION);
    EXPECT_EQ(value(report, "entry-Publisher"), "The Lorventa developers");
    const std::string folder = value(report, "entry-InstallLocation");
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.find("\\AppData\\Local\\Programs\\Lorventa"), std::string::npos) << folder;
    const std::string installed = folder + "\\lorventa.exe";
    EXPECT_EQ(value(report, "entry-DisplayIcon"), installed + ",0");
    EXPECT_EQ(value(report, "entry-UninstallString"), "\"" + folder + "\\uninstall.exe\"");
    EXPECT_EQ(value(report, "entry-QuietUninstallString"), "\"" + folder + "\\uninstall.exe\" /S");
    EXPECT_GT(std::stol("0" + value(report, "entry-EstimatedSize")), 1000) << "in KiB";

    // Beside the program: its read-me and the licences.
    const fs::path place = unixPath(folder);
    for (const char* file :
         {"lorventa.exe", "README-ru.txt", "README-en.txt", "FLTK-COPYING.txt",
          "libjpeg-turbo-LICENSE.txt", "libjpeg-turbo-README-ijg.txt", "uninstall.exe"}) {
        EXPECT_TRUE(fs::is_regular_file(place / file)) << file;
    }

    // The shortcut "Лорвента" in the user's Start menu, at the program and its icon.
    const std::string shortcut = value(report, "shortcut");
    ASSERT_NE(shortcut.find("\\Start Menu\\Programs\\Лорвента.lnk"), std::string::npos)
        << "no shortcut: " << shortcut;
    EXPECT_EQ(value(report, "shortcut-target"), installed);
    EXPECT_EQ(value(report, "shortcut-icon"), installed + ",0");

    // Started from the shortcut, as the Start menu starts it.
    program = unixPath(shortcut).string();
    programEnvironment = {{"LC_ALL", "C.UTF-8"}};
    start(96);
    saveScreenshot("windows-from-shortcut");
    EXPECT_EQ(value(ask(), "running"), installed);
    EXPECT_EQ(window("outer", 0), facts::PlaceLeft) << "the outer frame's left edge";
    EXPECT_EQ(window("outer", 1), facts::PlaceTop) << "the outer frame's top edge";
    EXPECT_EQ(window.title, "Лорвента");
    EXPECT_TRUE(pictureShown(WineDefault));
    clickClient(ButtonX, StartY); // Старт
    EXPECT_GT(redPixels(), 20) << "the first statement";
    clickClient(ButtonX, ExitY, true); // Выход
    EXPECT_EQ(waitForExit(), 0);
}

TEST_F(WindowsInstaller, LaterVersionReplacesTheEarlierAndUninstallLeavesNothing) {
    ASSERT_TRUE(namedForTheProgram().empty()) << "a fresh prefix";
    ASSERT_TRUE(registryLinesForTheProgram().empty()) << "a fresh prefix";
    runAndSettle({"wine", LORVENTA_INSTALLER, "/S"});
    const Report first = ask();
    ASSERT_EQ(value(first, "entry-DisplayVersion"), LORVENTA_VERSION);
    const fs::path place = unixPath(value(first, "entry-InstallLocation"));

    // The later build's read-me carries a line of its own.
    runAndSettle({"wine", LORVENTA_LATER_INSTALLER, "/S"});
    const Report later = ask();
    EXPECT_EQ(later.count("entry"), 1u) << "one entry after the later version";
    EXPECT_EQ(value(later, "entry-DisplayVersion"), LORVENTA_LATER_VERSION);
    EXPECT_EQ(value(later, "entry-InstallLocation"), value(first, "entry-InstallLocation"));
    std::ifstream readme(place / "README-en.txt");
    std::ostringstream text;
    text << readme.rdbuf();
    EXPECT_NE(text.str().find("later build"), std::string::npos) << "the later version's files";
    EXPECT_EQ(later.count("shortcut"), 1u);

    // Removed quietly by the command the entry gives.
    const std::string quiet = value(later, "entry-QuietUninstallString");
    ASSERT_EQ(quiet, "\"" + value(later, "entry-InstallLocation") + "\\uninstall.exe\" /S");
    runAndSettle({"wine", value(later, "entry-InstallLocation") + "\\uninstall.exe", "/S"});
    const Report after = ask();
    EXPECT_EQ(after.count("entry"), 0u);
    EXPECT_EQ(after.count("shortcut"), 0u);
    EXPECT_FALSE(fs::exists(place)) << "the program's folder is left";
    const auto files = namedForTheProgram();
    EXPECT_TRUE(files.empty()) << "left: " << files.front();
    const auto keys = registryLinesForTheProgram();
    EXPECT_TRUE(keys.empty()) << "left: " << keys.front();
}

} // namespace
