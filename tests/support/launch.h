#pragma once

// Starting a program for a test as a user's desktop starts it: on a given X
// display, with a few more environment variables, its output where the test
// wants it, and never outliving the test.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace launch {

struct Options {
    // DISPLAY: set to this, or removed when nullopt.
    std::optional<std::string> display;
    // Set in the program's environment; a name with no value is removed.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // Where standard input comes from and output and error go: a
    // descriptor of the test's, -1 to keep the test's own, or Nowhere.
    int in = -1;
    int out = -1;
    int err = -1;
    // In a process group of its own, so that stop() ends what it started too.
    bool ownGroup = false;
    // Run in the child just before the command, such as a limit it runs under.
    std::function<void()> beforeRun;
};

constexpr int Nowhere = -2;

// Starts the command (looked up on PATH); the child's process id, or -1.
pid_t start(const std::vector<std::string>& command, const Options& options);

// Ends a process started so (its group too, where it has one) and reaps it;
// pid becomes -1. Does nothing when pid is -1.
void stop(pid_t& pid, int signal = 15);

} // namespace launch
