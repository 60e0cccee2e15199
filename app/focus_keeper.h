#pragma once

#include "app/loop_turn_action.h"

#include <array>

class Fl_Widget;
class Fl_Window;

namespace window {

// Where the keyboard focus goes in the form, beyond what FLTK does: Tab goes
// round the shown, enabled controls in their order, through the form itself;
// when the window is activated again, the focus returns where it was; and a
// focused control that is disabled hands the focus to the form itself.
class FocusKeeper {
  public:
    FocusKeeper(Fl_Window& form, std::array<Fl_Widget*, 3> tabOrder);
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    // Called first by the form's handle(); true when the event was taken.
    bool handle(int event);

    // The focused control was just disabled: the focus goes to the form
    // itself, not to the next control, so that a second Enter cannot act
    // before the user has read what is now shown.
    void handToTheForm();

  private:
    void noteFocus();

    Fl_Window& form_;
    std::array<Fl_Widget*, 3> tabOrder_;
    // The control, or the form itself, that last held the focus while the
    // window was active: where the focus goes back when it is active again.
    Fl_Widget* lastFocus_ = nullptr;
    LoopTurnAction noting_{[this] { noteFocus(); }};
};

} // namespace window
