#pragma once

#include <chrono>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

// The exit status of a child process (128 + the signal for one killed),
// waiting up to `limit` for it to end; -1 if it has not ended by then. Once
// the child is reaped, pid becomes -1.
inline int awaitExit(pid_t& pid, std::chrono::milliseconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (pid > 0) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}
