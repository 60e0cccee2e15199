#pragma once

#include <future>

namespace window {

// Font and size of the form for the screen it opens on. The form is laid out
// for 96 pixels per inch; on a denser or sparser screen its font and its
// controls grow or shrink, while the window keeps its size and place.
struct FormMetrics {
    int font = 0;             // FLTK font index of the form's face
    int boldFont = 0;         // the same face, bold
    int fontSize = 11;        // pixels
    int densityFontSize = 11; // what the density asks for, before fitting the texts
    int label2FontSize = 11;
    double scale = 1.0; // factor for the controls' positions and sizes
    // The face boldFont stands for, chosen when first needed: on Windows it
    // is checked by drawing (some 3 ms), and the question number, the only
    // bold text, is first shown after Старт, not at start-up.
    std::shared_future<const char*> boldFace;

    int px(int designed) const;
};

// Sets FLTK's font table entry boldFont (shared by the whole program) to the
// chosen bold face, choosing it the first time.
void installBoldFace(const FormMetrics& metrics);

// Picks the face ("MS Sans Serif" where installed, else Liberation Sans on
// Linux or Tahoma on Windows, else whatever the system offers) and the
// sizes for the given density. A face
// wider than those the layout was made for gets a smaller size, so that no
// text runs out of its control.
FormMetrics formMetricsFor(double density);

} // namespace window
