#pragma once

#include "app/platform/new_thread.h"

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// Runs work on a thread of its own and gives its result as soon as the work
// is done. Unlike std::async's, the future does not also wait for the thread
// to end (to give back its stack and leave the kernel): the thread ends on
// its own, while the caller goes on. The work must therefore own, or outlive
// the program with, everything it touches.
template <typename Work> auto startBeside(Work work) -> std::future<std::invoke_result_t<Work>> {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Work>()>>(std::move(work));
    auto result = task->get_future();
    platform::runOnNewThread([task] { (*task)(); });
    return result;
}
