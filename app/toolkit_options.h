#pragma once

namespace window {

// FLTK's run-time options (keyboard focus shown, arrow keys, drag and drop
// of text, tooltips), fixed by the program to FLTK's own defaults. FLTK
// would otherwise read them, the first time one is asked for, from
// preference files of the user's and the system's (~/.fltk and /etc/fltk;
// AppData and ProgramData on Windows), create those files and write them
// back: the program reads and keeps no settings, and a file of FLTK's must
// not change how it behaves. Called before anything asks for an option.
void fixToolkitOptions();

} // namespace window
