#pragma once

#include "app/jpeg_picture.h"

#include <optional>
#include <string>

namespace window {

// Opens the display and sets FLTK up the way the form expects it: the
// classic look whatever the desktop's own toolkit looks like, in the face
// colour of the desktop's scheme (the form's own grey where it gives none),
// errors in a message box, and keyboard focus shown. Gives what stops the program from starting
// (no display, no font that can show its texts), in words for the user.
[[nodiscard]] std::optional<std::string> setUpToolkit();

// Full colour, or 236 colours on a screen of 256 colours or fewer.
PictureColours pictureColoursForScreen();

} // namespace window
