#pragma once

#include <span>

// The faces the form's texts are drawn in, as the system's font service
// knows them.
namespace platform {

// A face as the font service knows it and as FLTK names it (a style letter
// first: ' ' plain, 'B' bold; FLTK keeps the names, so they are literals).
struct Face {
    const char* family;
    const char* plain;
    const char* bold;
};

// The faces the form is laid out for, the first installed one preferred:
// "MS Sans Serif", then one of the same width that this system has.
std::span<const Face> layoutFaces();

// Gets the font service ready, in the quickest way that still draws as the
// user's settings say. Before anything else asks for a font.
void prepare();

// Whether a face of the family (nullptr: any) that covers the language
// (nullptr: any) is installed.
bool installed(const char* family, const char* language);

// The bold face (as FLTK names it) to draw the question number in at the
// given pixel size: the face's own where the system draws it bold at that
// size with the "№" sign, else a scalable face of the same look. A bitmap
// face ("MS Sans Serif") has bold only at a few sizes.
const char* boldAt(const Face& face, int pixelSize);

} // namespace platform
