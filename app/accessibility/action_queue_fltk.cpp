// The queue woken by an FLTK timeout of no delay.
#include "app/accessibility/action_queue.h"

#include <FL/Fl.H>

namespace accessibility {

ActionQueue::~ActionQueue() {
    Fl::remove_timeout(run, this);
}

bool ActionQueue::wake() {
    Fl::add_timeout(0.0, run, this);
    return true;
}

} // namespace accessibility
