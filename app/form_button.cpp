#include "app/form_button.h"

#include <FL/Fl.H>

int FormButton::handle(int event) {
    if (event == FL_KEYBOARD && Fl::focus() == this &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
        (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0) {
        do_callback();
        return 1;
    }
    return Fl_Button::handle(event);
}
