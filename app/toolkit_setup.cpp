#include "app/toolkit_setup.h"

#include "app/error_report.h"
#include "app/platform/display.h"
#include "app/platform/faces.h"
#include "app/platform/scheme_colours.h"
#include "app/toolkit_options.h"
#include "app/work_beside.h"

#include <FL/Fl.H>

namespace {

// The texts are Russian: without a face that has Cyrillic letters there is
// nothing to show them with (and FLTK has no font to fall back on at all).
bool cyrillicFaceInstalled() {
    fonts::prepare();
    return fonts::installed(nullptr, "ru");
}

} // namespace

std::optional<std::string> setUpToolkit() {
    fixToolkitOptions();
    // The font service reads its configuration and caches from files and
    // needs no display: where the display is a server's, the fonts are
    // made ready on a thread of their own while it answers.
    std::optional<std::string> problem;
    bool haveCyrillic = false;
    if (platform::openingWaitsOnAServer()) {
        auto cyrillicFace = startBeside(cyrillicFaceInstalled);
        problem = platform::openDisplay();
        haveCyrillic = cyrillicFace.get();
    } else {
        haveCyrillic = cyrillicFaceInstalled();
        problem = platform::openDisplay();
    }
    if (problem) {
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

picture::Colours pictureColoursForScreen() {
    return platform::screenDepth() <= 8 ? picture::Colours::Palette236 : picture::Colours::Full;
}
