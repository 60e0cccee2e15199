#pragma once

#include <deque>
#include <functional>

namespace accessibility {

// What a screen reader asks the form to do runs later, from the program's
// loop, never inside the screen reader's call: the form may be in the middle
// of something, and the call would wait for all the action brings. Actions
// still waiting when the queue goes are dropped; an action that fails is
// reported on standard error and the rest run. How the loop is woken is the
// platform's (action_queue_fltk.cpp, action_queue_win32.cpp).
class ActionQueue {
  public:
    ActionQueue() = default;
    ~ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    void push(std::function<void()> action);
    // Runs what waits; the platform's wake-up calls it from the loop.
    static void run(void* self);

  private:
    // Has the loop call run once; false where it could not be asked to.
    bool wake();

    std::deque<std::function<void()>> pending_;
    bool woken_ = false;      // a call of run is on its way
    void* mailbox_ = nullptr; // Windows: the message-only window that wakes the loop
};

} // namespace accessibility
