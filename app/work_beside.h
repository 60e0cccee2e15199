#pragma once

#include <future>
#include <thread>
#include <type_traits>
#include <utility>

// Runs work on a thread of its own and gives its result as soon as the work
// is done. Unlike std::async's, the future does not also wait for the thread
// to end: ending a thread (giving back its stack) costs the waiting side
// most of a millisecond on a busy machine, so the thread is left to end on
// its own. The work must therefore own, or outlive the program with,
// everything it touches.
template <typename Work> auto startBeside(Work work) -> std::future<std::invoke_result_t<Work>> {
    std::packaged_task<std::invoke_result_t<Work>()> task(std::move(work));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    return result;
}
