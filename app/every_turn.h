#pragma once

#include <functional>

// An action the toolkit runs on every turn of its event loop, just before it
// waits for events, for as long as this is held or until stopped.
class EveryTurn {
  public:
    explicit EveryTurn(std::function<void()> action);
    ~EveryTurn();
    EveryTurn(const EveryTurn&) = delete;
    EveryTurn& operator=(const EveryTurn&) = delete;

    // No further turns; safe from inside the action.
    void stop();

  private:
    static void run(void* self);

    std::function<void()> action_;
};
