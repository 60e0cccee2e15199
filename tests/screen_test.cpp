// Start-up on screens other than 24-bit colour at 96 dots per inch. Run with
// --depth 8 or --dpi 120 (see window_test_main.cpp).
#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/form_button.h"
#include "app/picture_box.h"
#include "tests/support/form_fixture.h"

#include <FL/Fl.H>
#include <X11/keysym.h>

#include <cmath>
#include <set>

namespace {

using Screen = FormTest;

TEST_F(Screen, StartsWithThePictureAndTheIntro) {
    const auto s = shot();
    keepShot(s, "screen-" + std::to_string(testScreen().depth) + "bit-" +
                    std::to_string(testScreen().dpi) + "dpi");
    EXPECT_TRUE(form->Image1->hasPicture());
    // Away from the text and the buttons the picture is pale on average.
    long sum = 0;
    int count = 0;
    std::set<std::array<int, 3>> colours;
    for (int y = 60; y < 140; ++y) {
        for (int x = 20; x < 200; ++x) {
            const auto c = s.at(x, y);
            sum += c[0] + c[1] + c[2];
            colours.insert(c);
            ++count;
        }
    }
    const double mean = static_cast<double>(sum) / (3.0 * count);
    EXPECT_GT(mean, 196.0);
    EXPECT_LT(mean, 238.0);
    if (testScreen().depth <= 8) {
        EXPECT_LE(colours.size(), 256u);
    }
    // Text is drawn as letters, not as solid blocks (as XRender does on colour maps).
    int dark = 0;
    const int x0 = form->Label1->x();
    const int y0 = form->Label1->y();
    const int area = form->Label1->w() * form->Label1->h();
    for (int y = y0; y < y0 + form->Label1->h(); ++y) {
        for (int x = x0; x < x0 + form->Label1->w(); ++x) {
            const auto c = s.at(x, y);
            dark += (c[0] < 120 && c[1] < 120 && c[2] < 120) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, area / 50);
    EXPECT_LT(dark, area / 3);
    // Enter, since at high density the button may lie beyond the scroll bars.
    key(XK_Return);
    EXPECT_EQ(form->Label2->caption(), "Ворос №1");
}

TEST_F(Screen, FontAndControlsFollowTheDensity) {
    const double factor = testScreen().dpi / 96.0;
    EXPECT_EQ(metrics.fontSize, static_cast<int>(std::lround(11 * factor)));
    EXPECT_EQ(form->w(), 333) << "the window keeps its size";
    EXPECT_EQ(form->h(), 233);
    EXPECT_EQ(form->Button1->w(), metrics.px(75));
    EXPECT_EQ(form->Image1->w(), metrics.px(333));
    if (testScreen().dpi > 96) {
        EXPECT_GT(metrics.scale, 1.0);
        EXPECT_TRUE(form->scroller()->scrollbar.visible()) << "the larger form scrolls";
    } else {
        EXPECT_EQ(metrics.scale, 1.0);
        EXPECT_FALSE(form->scroller()->scrollbar.visible());
    }
}

} // namespace
