#pragma once

#include "app/jpeg_picture.h"

// Opens the display and sets FLTK up the way the form expects it: the
// classic look and grey whatever the desktop asks for, errors in a message
// box, and keyboard focus shown.
void setUpToolkit();

// Full colour, or 236 colours on a screen of 256 colours or fewer.
picture::Colours pictureColoursForScreen();
