#pragma once

#include <functional>

namespace window {

// An action the toolkit runs on every turn of its event loop, just before it
// waits for events, for as long as this is held or until stopped.
class LoopTurnAction {
  public:
    explicit LoopTurnAction(std::function<void()> action);
    ~LoopTurnAction();
    LoopTurnAction(const LoopTurnAction&) = delete;
    LoopTurnAction& operator=(const LoopTurnAction&) = delete;

    // No further turns; safe from inside the action.
    void stop();

  private:
    static void run(void* self);

    std::function<void()> action_;
};

} // namespace window
