#pragma once

#include "app/platform/scheme_colours.h"

#include <initializer_list>

namespace window {

class FormButton;
class PictureBox;

// Draws the form in a desktop colour scheme: the face and the text become
// FLTK's background and foreground (the form, the group, the answers and the
// scroll bars are drawn in them), the buttons take the scheme's button text
// and grey text, and the picture shows only where the scheme leaves room for
// it (not under high contrast). The question number stays red.
void applyColours(const platform::SchemeColours& colours, PictureBox& picture,
                  std::initializer_list<FormButton*> buttons);

} // namespace window
