// Start-up on screens other than 24-bit colour at 96 dots per inch. Run with
// --depth 8 or --dpi 120 (see window_test_main.cpp).
#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/form_button.h"
#include "app/picture_box.h"
#include "app/resources.h"
#include "app/toolkit_setup.h"
#include "quiz/texts.h"
#include "tests/support/form_fixture.h"
#include "tests/support/test_facts.h"

#include <FL/Fl.H>
#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Screen = FormTest;

struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A widget's box less an inset, cut to the part of the window shown.
Box boxOf(const Fl_Widget& widget, int inset, const xscreen::Shot& shot) {
    const int left = std::max(0, widget.x() + inset);
    const int top = std::max(0, widget.y() + inset);
    const int right = std::min(shot.width, widget.x() + widget.w() - inset);
    const int bottom = std::min(shot.height, widget.y() + widget.h() - inset);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

int differingOutside(const xscreen::Shot& a, const xscreen::Shot& b, const std::vector<Box>& out) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const bool skipped =
                std::any_of(out.begin(), out.end(), [&](const Box& t) { return t.contains(x, y); });
            differing += !skipped && a.at(x, y) != b.at(x, y) ? 1 : 0;
        }
    }
    return differing;
}

xscreen::Ink inkIn(const xscreen::Shot& shot, const Box& box) {
    return xscreen::inkIn(shot, box.x, box.y, box.w, box.h);
}

TEST_F(Screen, StartsWithThePictureAndTheIntro) {
    const auto s = shot();
    keepShot(s, "screen-" + std::to_string(testScreen().depth) + "bit-" +
                    std::to_string(testScreen().dpi) + "dpi" +
                    (testScreen().visualClass >= 0
                         ? "-class" + std::to_string(testScreen().visualClass)
                         : ""));
    EXPECT_TRUE(form->background->hasPicture());
    // Away from the text and the buttons the picture is pale on average.
    long sum = 0;
    long redSum = 0;
    long blueSum = 0;
    int count = 0;
    std::set<std::array<int, 3>> colours;
    for (int y = 60; y < 140; ++y) {
        for (int x = 20; x < 200; ++x) {
            const auto c = s.at(x, y);
            sum += c[0] + c[1] + c[2];
            redSum += c[0];
            blueSum += c[2];
            colours.insert(c);
            ++count;
        }
    }
    const double mean = static_cast<double>(sum) / (3.0 * count);
    EXPECT_GT(mean, 196.0);
    EXPECT_LT(mean, 238.0);
    // No colour cast: the picture is a warm grey, red a little above blue.
    const double warmth = static_cast<double>(redSum - blueSum) / count;
    EXPECT_GT(warmth, -3.0) << "a blue cast";
    EXPECT_LT(warmth, 12.0) << "a red cast";
    const auto face =
        s.at(form->mainButton->x() + 4, form->mainButton->y() + form->mainButton->h() - 5);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(face[c], (std::array<int, 3>{212, 208, 200})[c], 12) << "the buttons' face";
    }
    if (window::pictureColoursForScreen() == window::PictureColours::Palette236) {
        // The quantiser's own colours reach the screen, not a second dither
        // of them: every picture pixel is one of the colours it chose.
        const auto decoded =
            window::decodePicture(window::backgroundJpeg(), window::PictureColours::Palette236);
        ASSERT_TRUE(decoded.has_value());
        std::set<std::array<int, 3>> chosen;
        for (std::size_t i = 0; i + 2 < decoded->pixels.size(); i += 3) {
            chosen.insert({decoded->pixels[i], decoded->pixels[i + 1], decoded->pixels[i + 2]});
        }
        EXPECT_LE(chosen.size(), 236u);
        int foreign = 0;
        for (const auto& colour : colours) {
            foreign += chosen.contains(colour) ? 0 : 1;
        }
        EXPECT_EQ(foreign, 0) << "colours on screen that the quantiser did not choose";
    }
    // Text is drawn as letters, not as solid blocks (as XRender does on colour maps).
    int dark = 0;
    const int x0 = form->statement->x();
    const int y0 = form->statement->y();
    const int area = form->statement->w() * form->statement->h();
    for (int y = y0; y < y0 + form->statement->h(); ++y) {
        for (int x = x0; x < x0 + form->statement->w(); ++x) {
            const auto c = s.at(x, y);
            dark += (c[0] < 120 && c[1] < 120 && c[2] < 120) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, area / 50);
    EXPECT_LT(dark, area / 3);
    // Drawn exactly as it always was, where a drawing of it is kept: the
    // start-up work that was cut did not touch what the user sees.
    const std::string reference = std::string(REFERENCE_DIR) + "/intro-" +
                                  std::to_string(testScreen().depth) + "bit-" +
                                  std::to_string(testScreen().dpi) + "dpi.png";
    if (testScreen().visualClass < 0 && std::filesystem::exists(reference) &&
        std::getenv("FONTCONFIG_FILE") == nullptr) {
        const auto expected = xscreen::Shot::readPng(reference);
        ASSERT_GT(expected.width, 0) << reference;
        ASSERT_TRUE(expected.width == s.width && expected.height == s.height)
            << "the intro's size differs from " << reference;
        // Letters are drawn by the system's rasteriser, which differs between
        // releases: inside the texts' boxes the ink is measured, the rest of
        // the window (picture, frames, faces) must match to the pixel.
        const std::vector<Box> texts = {boxOf(*form->statement, 0, s),
                                        boxOf(*form->mainButton, 3, s),
                                        boxOf(*form->exitButton, 3, s)};
        EXPECT_EQ(differingOutside(expected, s, texts), 0)
            << "pixels outside the texts differ from " << reference;
        // Each line of the intro on its own, so that a word cut from any
        // line shows; each caption as a whole.
        std::vector<Box> measured = {texts[1], texts[2]};
        const int line = lineHeight();
        for (int top = texts[0].y; top < texts[0].y + texts[0].h; top += line) {
            measured.push_back(
                {texts[0].x, top, texts[0].w, std::min(line, texts[0].y + texts[0].h - top)});
        }
        for (const Box& box : measured) {
            const xscreen::Ink want = inkIn(expected, box);
            const xscreen::Ink got = inkIn(s, box);
            const std::string where = " in the text box at " + std::to_string(box.x) + "," +
                                      std::to_string(box.y) + " against " + reference;
            if (want.count == 0) { // a box beyond the scroll bars
                EXPECT_EQ(got.count, 0) << "ink" << where;
                continue;
            }
            EXPECT_NEAR(got.count, want.count, want.count / 4) << "amount of ink" << where;
            EXPECT_NEAR(got.left, want.left, 3) << "where the text starts" << where;
            EXPECT_NEAR(got.right, want.right, 3) << "where the text ends" << where;
            EXPECT_NEAR(got.top, want.top, 3) << "the text's top" << where;
            EXPECT_NEAR(got.bottom, want.bottom, 3) << "the text's bottom" << where;
            for (std::size_t c = 0; c < 3; ++c) {
                EXPECT_NEAR(got.colour[c], want.colour[c], 24) << "the text's colour" << where;
            }
        }
    }
    // Enter, since at high density the button may lie beyond the scroll bars.
    key(XK_Return);
    EXPECT_EQ(form->questionNumber->caption(), "Ворос №1");
}

TEST_F(Screen, FontAndControlsFollowTheDensity) {
    const double factor = testScreen().dpi / 96.0;
    EXPECT_EQ(metrics.densityFontSize, static_cast<int>(std::lround(11 * factor)));
    EXPECT_LE(metrics.fontSize, metrics.densityFontSize);
    EXPECT_EQ(form->w(), facts::ClientWidth) << "the window keeps its size";
    EXPECT_EQ(form->h(), facts::ClientHeight);
    EXPECT_EQ(form->mainButton->w(), metrics.px(75));
    EXPECT_EQ(form->background->w(), metrics.px(facts::ClientWidth));
    if (testScreen().dpi > 96) {
        EXPECT_GT(metrics.scale, 1.0);
        EXPECT_TRUE(form->scroller()->scrollbar.visible()) << "the larger form scrolls";
    } else {
        EXPECT_EQ(metrics.scale, 1.0);
        EXPECT_FALSE(form->scroller()->scrollbar.visible());
    }
}

TEST_F(Screen, AnswerMarksAreClassicRoundButtonsThatFollowTheDensity) {
    key(XK_Return); // Старт
    key(XK_Tab);    // the first answer
    key(XK_Down);   // the second one is chosen and has the focus
    ASSERT_EQ(form->answers->selection(), 1);
    const int mark = form->answers->markSize();
    EXPECT_EQ(mark, metrics.px(13));
    EXPECT_GE(mark, 12 * testScreen().dpi / 96);

    Fl_Scroll* scroll = form->scroller();
    scroll->scroll_to(0, 0);
    const auto s = shot();
    keepShot(s, "answers-" + std::to_string(testScreen().depth) + "bit-" +
                    std::to_string(testScreen().dpi) + "dpi");
    auto isDark = [](const std::array<int, 3>& c) { return c[0] < 90 && c[1] < 90 && c[2] < 90; };
    auto isWhite = [](const std::array<int, 3>& c) {
        return c[0] > 245 && c[1] > 245 && c[2] > 245;
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const Fl_Widget* item = form->answers->item(i);
        const int left = item->x() + 1;
        const int top = item->y() + (item->h() - mark) / 2;
        if (top + mark > s.height || left + mark > s.width) {
            continue; // beyond the scroll bars at high density
        }
        // The ring spans the whole mark: its dark upper-left edge starts at
        // the left and top, its white lower-right edge ends at the far side.
        int darkLeft = mark;
        int whiteRight = -1;
        int wellWhite = 0;
        int dotDark = 0;
        const int c = mark / 2;
        for (int y = 0; y < mark; ++y) {
            for (int x = 0; x < mark; ++x) {
                const auto colour = s.at(left + x, top + y);
                if (isDark(colour)) {
                    darkLeft = std::min(darkLeft, x);
                }
                if (isWhite(colour)) {
                    whiteRight = std::max(whiteRight, x);
                }
                const bool centre = std::abs(x - c) <= 1 && std::abs(y - c) <= 1;
                dotDark += centre && isDark(colour) ? 1 : 0;
                wellWhite += isWhite(colour) ? 1 : 0;
            }
        }
        EXPECT_LE(darkLeft, 1);
        EXPECT_GE(whiteRight, mark - 2);
        EXPECT_GT(wellWhite, mark * mark / 4) << "a white well";
        if (i == 1) {
            EXPECT_EQ(dotDark, 9) << "a solid round dot in the chosen mark";
        } else {
            EXPECT_EQ(dotDark, 0) << "no dot in a mark not chosen";
        }
    }
    // The focus frame: dotted lines just above and below the focused item's
    // text, and none around the other items.
    const int textHeight = lineHeight();
    auto frameDots = [&](const Fl_Widget* item) {
        const int frameTop = item->y() + (item->h() - textHeight) / 2 - 1;
        int n = 0;
        for (const int y : {frameTop, frameTop + textHeight + 1}) {
            for (int x = item->x() + mark + 6; x < item->x() + mark + 60; ++x) {
                n += y < s.height && x < s.width && isDark(s.at(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const int dotted = frameDots(form->answers->item(1));
    EXPECT_EQ(frameDots(form->answers->item(2)), 0);
    EXPECT_GT(dotted, 20) << "the focus frame surrounds the text";
}

// Every text drawn where its control can hold it: no letter beyond the
// picture's right edge or below the room above the answers, none beyond an
// answer's frame, none outside its button.
TEST_F(Screen, EveryTextIsDrawnInsideItsControl) {
    resizeWindow(640, 480); // room to see anything that runs over
    auto isInk = [](const std::array<int, 3>& c) { return c[0] < 110 && c[1] < 110 && c[2] < 110; };
    // Ink in a box of the screenshot, outside the given boxes.
    auto inkOutside = [&](const xscreen::Shot& s, int x0, int y0, int x1, int y1,
                          std::initializer_list<const Fl_Widget*> allowed) {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, s.height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, s.width); ++x) {
                bool inside = false;
                for (const Fl_Widget* w : allowed) {
                    inside = inside || (x >= w->x() && x < w->x() + w->w() && y >= w->y() &&
                                        y < w->y() + w->h());
                }
                n += !inside && isInk(s.at(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const int pictureRight = form->background->x() + form->background->w();
    const int labelBottom = form->answers->y();
    std::vector<std::string_view> labelTexts{quiz::texts::Intro};
    for (const auto text : quiz::texts::Statements) {
        labelTexts.push_back(text);
    }
    for (const auto text : quiz::texts::Verdicts) {
        labelTexts.push_back(text);
    }
    for (const auto text : labelTexts) {
        form->statement->setCaption(text);
        const auto s = shot();
        // The label's own box is where it says it is: nothing outside it...
        EXPECT_EQ(inkOutside(s, 0, 0, s.width, labelBottom,
                             {form->statement, form->mainButton, form->exitButton}),
                  0)
            << text;
        // ...and that box lies on the picture, above the answers.
        EXPECT_LE(form->statement->x() + form->statement->w(), pictureRight) << text;
        EXPECT_LE(form->statement->y() + form->statement->h(), labelBottom) << text;
    }

    form->statement->setCaption(quiz::texts::Intro);
    key(XK_Return); // Старт: the answers are shown
    const Fl_Widget* group = form->answers;
    const int groupRight = group->x() + group->w();
    const auto s = shot();
    for (int i = 0; i < 4; ++i) {
        const Fl_Widget* item = form->answers->item(i);
        int rightmost = -1;
        for (int y = item->y(); y < item->y() + item->h(); ++y) {
            for (int x = item->x(); x < form->mainButton->x() - 1; ++x) {
                rightmost = isInk(s.at(x, y)) ? x : rightmost;
            }
        }
        EXPECT_LT(rightmost, groupRight - 3)
            << quiz::texts::AnswerItems[static_cast<std::size_t>(i)];
    }

    for (const auto caption : {quiz::texts::CaptionStart, quiz::texts::CaptionNext,
                               quiz::texts::CaptionResult, quiz::texts::CaptionRestart}) {
        form->mainButton->copy_label(std::string(caption).c_str());
        form->mainButton->redraw();
        const auto b = shot();
        const Fl_Widget* button = form->mainButton;
        EXPECT_EQ(inkOutside(b, group->x() + group->w() + 1, button->y(), b.width,
                             button->y() + button->h(), {button}),
                  0)
            << caption;
        // The text stays clear of the button's own edges.
        int inkNearEdges = 0;
        for (int y = button->y() + 3; y < button->y() + button->h() - 3; ++y) {
            for (const int x : {button->x() + 2, button->x() + button->w() - 3}) {
                inkNearEdges += isInk(b.at(x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(inkNearEdges, 0) << caption;
    }
}

} // namespace
