/*
 * Starts a program by fork and exec, with its environment and descriptors prepared in the child so
 * that the test's own stay untouched, and ends it again by signal and wait.
 */
#include "tests/support/launch.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace launch {

namespace {
void redirect(int from, int to) {
    if (from == Nowhere) {
        const int null = open("/dev/null", to == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        dup2(null, to);
        close(null);
    } else if (from >= 0) {
        dup2(from, to);
    }
}
} // namespace

pid_t start(const std::vector<std::string>& command, const Options& options) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    if (options.ownGroup) {
        setpgid(0, 0);
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlive a test that crashed
    if (options.display) {
        setenv("DISPLAY", options.display->c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    for (const auto& [name, value] : options.environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    redirect(options.in, STDIN_FILENO);
    redirect(options.out, STDOUT_FILENO);
    redirect(options.err, STDERR_FILENO);
    // Runs after the redirections, so what it prints goes where the program's output goes.
    if (options.beforeRun) {
        options.beforeRun();
    }
    std::vector<char*> argv;
    for (const auto& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only if execvp failed; _exit skips the exit handlers and the stdio buffers that fork
    // copied from the test.
    _exit(127);
}

void stop(pid_t& pid, int signal) {
    if (pid <= 0) {
        return;
    }
    kill(-pid, signal); // its group, where it leads one (nothing happens otherwise)
    kill(pid, signal);
    // The wait has no limit, so the signal must be one that ends the child.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace launch
