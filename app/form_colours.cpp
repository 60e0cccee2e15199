/*
 * Spreads a scheme over the form: face and text go into FLTK's shared colour table, button
 * captions and the picture's visibility are set widget by widget.
 */
#include "app/form_colours.h"

#include "app/form_button.h"
#include "app/picture_box.h"

#include <FL/Fl.H>

#include <optional>

namespace window {

void applyColours(const platform::SchemeColours& colours, PictureBox& picture,
                  std::initializer_list<FormButton*> buttons) {
    // Recomputes the grey ramp, the face's own entry included, so the exact face must be set after
    // it.
    Fl::background(colours.face.red, colours.face.green, colours.face.blue);
    // FLTK keeps its grey ramp off pure black and white; the face is exact.
    Fl::set_color(FL_BACKGROUND_COLOR, colours.face.red, colours.face.green, colours.face.blue);
    Fl::foreground(colours.text.red, colours.text.green, colours.text.blue);
    const Fl_Color caption =
        fl_rgb_color(colours.buttonText.red, colours.buttonText.green, colours.buttonText.blue);
    // Stays empty when the scheme gives no grey text, which also clears a colour left by an
    // earlier scheme.
    std::optional<Fl_Color> disabled;
    if (colours.disabledText) {
        const platform::Rgb grey = *colours.disabledText;
        disabled = fl_rgb_color(grey.red, grey.green, grey.blue);
    }
    for (FormButton* button : buttons) {
        button->labelcolor(caption);
        button->disabledCaption(disabled);
    }
    if (colours.pictureShown) {
        picture.show();
    } else {
        picture.hide();
    }
}

} // namespace window
