#include "app/form_button.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace window {

int FormButton::handle(int event) {
    if (event == FL_KEYBOARD && Fl::focus() == this &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
        (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) == 0) {
        do_callback();
        return 1;
    }
    return Fl_Button::handle(event);
}

void FormButton::draw() {
    if (active_r() || !disabledCaption_) {
        Fl_Button::draw();
        return;
    }
    // A disabled button cannot be down or focused: its face, and its caption
    // in the scheme's own colour rather than a blend of text and face.
    draw_box(box(), color());
    fl_font(labelfont(), labelsize());
    fl_color(*disabledCaption_);
    fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);
}

} // namespace window
