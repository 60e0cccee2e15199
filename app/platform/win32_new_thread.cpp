/*
 * Hands the work to a detached thread through the heap, or runs it before returning if no thread
 * can be made.
 */
#include "app/platform/new_thread.h"

#include <windows.h>

#include <memory>

namespace platform {

void runOnNewThread(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID data) -> DWORD {
            const std::unique_ptr<std::function<void()>> work(
                static_cast<std::function<void()>*>(data));
            (*work)();
            return 0;
        },
        owned.get(), 0, nullptr);
    if (thread == nullptr) {
        (*owned)();
        return;
    }
    // The thread may already have run and deleted the work, so the pointer is only dropped here.
    owned.release(); // the new thread's now
    CloseHandle(thread);
}

} // namespace platform
