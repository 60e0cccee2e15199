// What both platforms' queues share: keeping what waits, and running it in
// order.
#include "app/accessibility/action_queue.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace accessibility {

void ActionQueue::push(std::function<void()> action) {
    pending_.push_back(std::move(action));
    // A wake-up that could not be asked for is asked for again with the
    // next action.
    if (!woken_) {
        woken_ = wake();
    }
}

void ActionQueue::run(void* self) {
    auto* queue = static_cast<ActionQueue*>(self);
    queue->woken_ = false;
    // An action may ask for more; those wait for the next wake-up.
    auto actions = std::exchange(queue->pending_, {});
    for (auto& action : actions) {
        try {
            action();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lorventa: warning: a screen reader's request failed: %s\n",
                         error.what());
        } catch (...) {
            std::fprintf(stderr, "lorventa: warning: a screen reader's request failed\n");
        }
    }
}

} // namespace accessibility
