// What both platforms' queues share: running what waits, in order.
#include "app/accessibility/action_queue.h"

#include <utility>

namespace accessibility {

void ActionQueue::run(void* self) {
    // An action may ask for more; those wait for the next wake-up.
    auto actions = std::exchange(static_cast<ActionQueue*>(self)->pending_, {});
    for (auto& action : actions) {
        action();
    }
}

} // namespace accessibility
