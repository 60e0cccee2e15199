#pragma once

#include "app/loop_turn_action.h"

#include <functional>

class Fl_Window;

namespace window {

// Runs an action once, when the program's window first reaches a stage. It
// is seen on a turn of the event loop, before the loop waits for events, so
// no request from outside comes between the stage and the action.
class WindowStageAction {
  public:
    enum class Stage {
        Shown, // its native window exists
        // Shown with nothing left to draw: the turn comes just before the
        // loop draws, so the window has been painted.
        Painted,
    };

    WindowStageAction(Stage stage, std::function<void(Fl_Window&)> action);
    WindowStageAction(const WindowStageAction&) = delete;
    WindowStageAction& operator=(const WindowStageAction&) = delete;

  private:
    void check();

    Stage stage_;
    std::function<void(Fl_Window&)> action_;
    LoopTurnAction turns_{[this] { check(); }};
};

} // namespace window
