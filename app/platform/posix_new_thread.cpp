/*
 * Runs work on a detached thread, given a copy so the caller can still run it if none starts.
 */
#include "app/platform/new_thread.h"

#include <system_error>
#include <thread>

namespace platform {

void runOnNewThread(std::function<void()> work) {
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work();
    }
}

} // namespace platform
