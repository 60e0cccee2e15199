#pragma once

// A home and XDG folders of a process's own, under the test's temporary
// folder, removed with everything in them when the test is done: what the
// programs a test starts write there (settings, caches, Mesa's shader
// cache) never reaches the user's home.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class OwnHome {
  public:
    explicit OwnHome(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) /
               (name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        for (const char* folder : {"config", "data", "cache", "state", "runtime"}) {
            std::filesystem::create_directories(path / folder);
        }
        std::filesystem::permissions(path / "runtime", std::filesystem::perms::owner_all);
    }
    ~OwnHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;

    // The variables that point a process at it.
    std::vector<std::pair<std::string, std::string>> environment() const {
        return {{"HOME", path.string()},
                {"XDG_CONFIG_HOME", (path / "config").string()},
                {"XDG_DATA_HOME", (path / "data").string()},
                {"XDG_CACHE_HOME", (path / "cache").string()},
                {"XDG_STATE_HOME", (path / "state").string()},
                {"XDG_RUNTIME_DIR", (path / "runtime").string()}};
    }

    const std::filesystem::path path;
};
