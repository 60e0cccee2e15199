// Where a label's characters are, from the boxes the form gives: a
// character's box, a range's and the character at a point, with offsets,
// ranges and points of any value a caller may send.
#include "app/accessibility/label_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using accessibility::atspi::Box;

// "ab\nc" on two lines 10 pixels high: a 6 and b 8 wide, the break empty
// at the first line's end, c 5 wide under a.
const std::vector<Box> Text{{100, 50, 6, 10}, {106, 50, 8, 10}, {114, 50, 0, 10}, {100, 60, 5, 10}};

bool same(const std::optional<Box>& a, const std::optional<Box>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

TEST(LabelGeometry, CharacterBoxesAndRanges) {
    const struct {
        int start, end;
        std::optional<Box> box;
    } ranges[] = {
        {0, 1, Box{100, 50, 6, 10}},
        {1, 2, Box{106, 50, 8, 10}},
        {0, 2, Box{100, 50, 14, 10}},       // the first line's letters
        {1, 4, Box{100, 50, 14, 20}},       // across the break: both lines
        {0, INT_MAX, Box{100, 50, 14, 20}}, // clamped to the text
        {3, 4, Box{100, 60, 5, 10}},
        {2, 2, std::nullopt},  // empty
        {3, 1, std::nullopt},  // reversed
        {-1, 2, std::nullopt}, // before the text
        {INT_MIN, INT_MAX, std::nullopt},
        {4, INT_MAX, std::nullopt}, // past it
    };
    for (const auto& r : ranges) {
        EXPECT_TRUE(same(accessibility::atspi::rangeBox(Text, r.start, r.end), r.box))
            << "range " << r.start << " to " << r.end;
    }
    EXPECT_TRUE(same(accessibility::atspi::characterBox(Text, 2), Box{114, 50, 0, 10}));
    for (const int outside : {-1, 4, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(accessibility::atspi::characterBox(Text, outside)) << outside;
    }
    EXPECT_FALSE(accessibility::atspi::rangeBox({}, 0, 1)) << "an empty text has no place";
}

// Boxes and origins at the edges of the plane, where a sum or a difference
// of two ints would overflow: each box ends at the plane's edge.
TEST(LabelGeometry, ExtremeBoxesEndAtThePlanesEdge) {
    using accessibility::atspi::rangeBox;
    using accessibility::atspi::relativeTo;
    const std::vector<Box> wide{{10, 0, INT_MAX - 4, 10}, {20, INT_MAX - 1, 5, 10}};
    EXPECT_TRUE(same(rangeBox(wide, 0, 1), Box{10, 0, INT_MAX - 10, 10}));
    EXPECT_TRUE(same(rangeBox(wide, 0, 2), Box{10, 0, INT_MAX - 10, INT_MAX}));
    const std::vector<Box> low{{INT_MIN, INT_MIN, 5, 5}, {INT_MAX - 1, INT_MAX - 1, 5, 5}};
    EXPECT_TRUE(same(rangeBox(low, 0, 2), Box{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
    const struct {
        Box box;
        int originX, originY;
        Box seen;
    } views[] = {
        {{100, 50, 6, 10}, 40, 30, {60, 20, 6, 10}},
        {{INT_MIN, 0, 6, 10}, 1, -1, {INT_MIN, 1, 6, 10}},
        {{INT_MAX, INT_MIN, 6, 10}, INT_MIN, INT_MAX, {INT_MAX, INT_MIN, 6, 10}},
        {{-5, 5, 6, 10}, INT_MAX, INT_MIN, {INT_MIN, INT_MAX, 6, 10}},
    };
    for (const auto& v : views) {
        EXPECT_TRUE(same(relativeTo(v.box, v.originX, v.originY), v.seen))
            << v.box.x << "," << v.box.y << " from " << v.originX << "," << v.originY;
    }
}

TEST(LabelGeometry, TheCharacterAtAPoint) {
    const struct {
        int x, y, offset;
    } points[] = {
        {100, 50, 0},           {105, 59, 0},           {106, 50, 1},      {113, 55, 1},
        {114, 55, -1}, // the empty break: nothing is drawn there
        {102, 65, 3},           {105, 65, -1},          {99, 55, -1},      {100, 70, -1},
        {INT_MAX, INT_MAX, -1}, {INT_MIN, INT_MIN, -1}, {INT_MIN, 55, -1},
    };
    for (const auto& p : points) {
        EXPECT_EQ(accessibility::atspi::offsetAt(Text, p.x, p.y), p.offset) << p.x << "," << p.y;
    }
    // A box at the edge of the plane, where a sum would overflow.
    const std::vector<Box> edge{{INT_MAX - 4, INT_MAX - 4, 10, 10}};
    EXPECT_EQ(accessibility::atspi::offsetAt(edge, INT_MAX, INT_MAX), 0);
    EXPECT_EQ(accessibility::atspi::offsetAt(edge, INT_MIN, INT_MIN), -1);
}

} // namespace
