/*
 * Keeps a callable registered as an FLTK check from construction until it is stopped or destroyed.
 */
#include "app/loop_turn_action.h"

#include <FL/Fl.H>

#include <utility>

namespace window {

LoopTurnAction::LoopTurnAction(std::function<void()> action) : action_(std::move(action)) {
    Fl::add_check(run, this);
}

LoopTurnAction::~LoopTurnAction() {
    stop();
}

void LoopTurnAction::stop() {
    // Removal matches function and pointer together, so other instances keep their checks.
    Fl::remove_check(run, this);
}

void LoopTurnAction::run(void* self) {
    static_cast<LoopTurnAction*>(self)->action_();
}

} // namespace window
