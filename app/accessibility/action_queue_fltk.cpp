// The queue woken by an FLTK timeout of no delay.
#include "app/accessibility/action_queue.h"

#include <FL/Fl.H>

#include <utility>

namespace accessibility {

ActionQueue::~ActionQueue() {
    Fl::remove_timeout(run, this);
}

void ActionQueue::push(std::function<void()> action) {
    if (pending_.empty()) {
        Fl::add_timeout(0.0, run, this);
    }
    pending_.push_back(std::move(action));
}

} // namespace accessibility
