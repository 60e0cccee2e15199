#include "app/platform/scheme_colours.h"

namespace platform {

namespace {

// Light as a reader sees it: the usual weights of the three primaries.
bool light(Rgb colour) {
    return 299 * colour.red + 587 * colour.green + 114 * colour.blue > 128 * 1000;
}

} // namespace

SchemeColours formColoursUnder(const SystemScheme& scheme) {
    return {
        .face = scheme.buttonFace,
        .text = scheme.windowText,
        .buttonText = scheme.buttonText,
        .disabledText = scheme.grayText,
        .pictureShown = !scheme.highContrast && !light(scheme.windowText),
    };
}

} // namespace platform
