#include "app/focus_keeper.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace window {

FocusKeeper::FocusKeeper(Fl_Window& form, std::array<Fl_Widget*, 3> tabOrder)
    : form_(form), tabOrder_(tabOrder) {}

void FocusKeeper::noteFocus() {
    // A window that is not active has no focus at all, so what was noted
    // last stays.
    Fl_Widget* focus = Fl::focus();
    if (focus != nullptr && form_.contains(focus)) {
        lastFocus_ = focus;
    }
}

void FocusKeeper::handToTheForm() {
    Fl::focus(&form_);
}

bool FocusKeeper::handle(int event) {
    // The window is active again and nothing in it has the focus: FLTK would
    // give it to the first control, where Enter would act on what the user
    // did not choose. It goes back to where it was; to the form itself when
    // that control is no longer there to take it.
    if (event == FL_FOCUS && lastFocus_ != nullptr && !form_.contains(Fl::focus())) {
        if (lastFocus_ != &form_ && lastFocus_->visible_r() && lastFocus_->active_r()) {
            lastFocus_->take_focus();
        }
        return true; // without a control taking it, the form itself gets the focus
    }
    // Tab reaches the form when the controls' own order has run out (past
    // the last, before the first) or when the form itself has the focus: the
    // order goes round, as on a desktop form.
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab &&
        (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0) {
        const bool backwards = (Fl::event_state() & FL_SHIFT) != 0;
        const int count = static_cast<int>(tabOrder_.size());
        for (int i = 0; i < count; ++i) {
            Fl_Widget* control = tabOrder_[static_cast<std::size_t>(backwards ? count - 1 - i : i)];
            if (control->visible() && control->active() && control->take_focus()) {
                return true;
            }
        }
    }
    return false;
}

} // namespace window
