// The form's colours under each kind of scheme, as a classic Windows form
// takes them: the scheme's own colours, and the pale picture only where
// the text is dark and high contrast is off. A pure rule: the Windows
// program's test cannot turn high contrast on under Wine.
#include "app/platform/scheme_colours.h"

#include <gtest/gtest.h>

namespace {

using platform::Rgb;

TEST(SchemeRule, ThePictureStaysOnlyUnderDarkTextWithoutHighContrast) {
    const Rgb black{}, white{255, 255, 255}, grey{128, 128, 128}, navy{0, 0, 128},
        yellow{255, 255, 0}, green{0, 255, 0};
    const struct {
        const char* scheme;
        platform::SystemScheme system;
        bool pictureShown;
    } cases[] = {
        {"classic", {{212, 208, 200}, black, black, grey, false}, true},
        {"high contrast black", {black, white, white, green, true}, false},
        {"high contrast white: dark text, still high contrast",
         {white, black, black, green, true},
         false},
        {"yellow text on navy, no high contrast", {navy, yellow, yellow, grey, false}, false},
        {"navy text on grey", {{192, 192, 192}, navy, navy, {96, 96, 96}, false}, true},
        {"mid grey text: just dark enough", {white, {128, 128, 128}, black, grey, false}, true},
        {"light grey text", {black, {129, 129, 129}, white, grey, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        const platform::SchemeColours form = platform::formColoursUnder(c.system);
        EXPECT_EQ(form.face, c.system.buttonFace);
        EXPECT_EQ(form.text, c.system.windowText);
        EXPECT_EQ(form.buttonText, c.system.buttonText);
        EXPECT_EQ(form.disabledText, c.system.grayText);
        EXPECT_EQ(form.pictureShown, c.pictureShown);
    }
}

} // namespace
