#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Running a command-line tool from a test, the same way on every platform.
namespace toolrun {

struct Output {
    std::string out; // what it wrote to standard output, as written
    int status = -1; // its exit status; -1 when it could not be run
};

// Runs the program with standard input read from one file and standard error
// written to another.
Output run(const std::filesystem::path& program, const std::filesystem::path& input,
           const std::filesystem::path& errors);

// This process's id: tests run side by side, each with scratch files of its own.
long processId();

inline std::filesystem::path scratch(const std::string& suffix) {
    return std::filesystem::temp_directory_path() /
           ("lorventa-test-" + std::to_string(processId()) + suffix);
}

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace toolrun
