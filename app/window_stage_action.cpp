/*
 * Looks at the program's first window on each loop turn and, once it has reached the stage, runs
 * the action.
 */
#include "app/window_stage_action.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <utility>

namespace window {

WindowStageAction::WindowStageAction(Stage stage, std::function<void(Fl_Window&)> action)
    : stage_(stage), action_(std::move(action)) {}

void WindowStageAction::check() {
    Fl_Window* window = Fl::first_window();
    if (window == nullptr || !window->shown() ||
        (stage_ == Stage::Painted && window->damage() != 0)) {
        return;
    }
    // Stopped first, so that an event loop run inside the action does not start it again.
    turns_.stop();
    action_(*window);
}

} // namespace window
