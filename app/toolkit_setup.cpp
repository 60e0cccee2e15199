#include "app/toolkit_setup.h"

#include "app/error_report.h"
#include "app/platform/display.h"
#include "app/platform/faces.h"
#include "app/platform/scheme_colours.h"
#include "app/toolkit_options.h"

#include <FL/Fl.H>

namespace window {

namespace {

// The texts are Russian: without a face that has Cyrillic letters there is
// nothing to show them with (and FLTK has no font to fall back on at all).
bool cyrillicFaceInstalled() {
    platform::prepare();
    return platform::installed(nullptr, "ru");
}

} // namespace

std::optional<std::string> setUpToolkit() {
    fixToolkitOptions();
    const bool haveCyrillic = cyrillicFaceInstalled();
    if (auto problem = platform::openDisplay()) {
        return problem;
    }
    if (!haveCyrillic) {
        return "no font with Cyrillic letters is installed; install one, such as the "
               "fonts-liberation package";
    }
    installErrorHooks();
    Fl::scheme("base");
    // The scheme's face from the start, for an error box before the form.
    const platform::Rgb face = platform::schemeColours().face;
    Fl::background(face.red, face.green, face.blue);
    Fl::visible_focus(1);
    return std::nullopt;
}

PictureColours pictureColoursForScreen() {
    return platform::screenDepth() <= 8 ? PictureColours::Palette236 : PictureColours::Full;
}

} // namespace window
