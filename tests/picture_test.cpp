/*
 * Checks the picture decoder on the embedded background JPEG and the stretcher on a tiny hand-made
 * image. The good data must give its known size, tone range and colour count, while altered copies
 * must give an empty optional. Pixels are packed three bytes each, row by row, and the size checks
 * and index sums here rest on that.
 */
#include "app/jpeg_picture.h"
#include "app/resources.h"
#include "app/stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using window::PictureColours;

// An owned copy, so that a test can cut or alter the bytes.
std::vector<unsigned char> pictureBytes() {
    const auto span = window::backgroundJpeg();
    return {span.begin(), span.end()};
}

TEST(Picture, HeaderGivesTheSizeWithoutDecoding) {
    const auto size = window::readPictureHeader(window::backgroundJpeg());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, 300);
    EXPECT_EQ(size->height, 225);
}

TEST(Picture, DecodesPaleAndWhole) {
    const auto image =
        window::decodePicture(window::backgroundJpeg(), window::PictureColours::Full);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 300);
    EXPECT_EQ(image->height, 225);
    ASSERT_EQ(image->pixels.size(), 300u * 225u * 3u);
    // The extremes are over single channel bytes, not pixels. The size assertion comes first
    // because an empty buffer would leave both iterators at the end, not to be dereferenced.
    const auto [lo, hi] = std::minmax_element(image->pixels.begin(), image->pixels.end());
    EXPECT_GE(*lo, 196);
    EXPECT_LE(*hi, 238);
    // A picture, not a flat fill.
    EXPECT_GT(*hi - *lo, 15);
}

TEST(Picture, FewColourScreensGetAtMost236Colours) {
    const auto image =
        window::decodePicture(window::backgroundJpeg(), window::PictureColours::Palette236);
    ASSERT_TRUE(image.has_value());
    std::set<std::array<unsigned char, 3>> colours;
    for (std::size_t i = 0; i < image->pixels.size(); i += 3) {
        colours.insert({image->pixels[i], image->pixels[i + 1], image->pixels[i + 2]});
    }
    EXPECT_LE(colours.size(), 236u);
    // The lower bound keeps a blank or nearly flat picture from passing.
    EXPECT_GT(colours.size(), 10u);
}

TEST(Picture, DamagedDataGivesNoPictureAndNoCrash) {
    const auto good = pictureBytes();
    std::vector<unsigned char> flipped = good;
    // XOR with a nonzero value changes every byte it touches; the last two, the JPEG end marker,
    // stay intact.
    for (std::size_t i = good.size() / 3; i < good.size() - 2; i += 7) {
        flipped[i] ^= 0x5a;
    }
    std::vector<unsigned char> badMarker = good;
    // Byte 2, right after the two-byte start marker, should be the 0xff that opens the next
    // marker.
    badMarker[2] = 0x00;
    const std::vector<unsigned char> cases[] = {
        {},
        {0xff, 0xd8},
        std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
        std::vector<unsigned char>(good.begin(), good.end() - 2),
        flipped,
        badMarker,
        std::vector<unsigned char>(1000, 0xff),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (const auto colours :
             {window::PictureColours::Full, window::PictureColours::Palette236}) {
            EXPECT_FALSE(window::decodePicture(cases[i], colours).has_value()) << "case " << i;
        }
    }
    EXPECT_FALSE(window::readPictureHeader(cases[0]).has_value());
    EXPECT_FALSE(window::readPictureHeader(cases[6]).has_value());
}

TEST(Stretch, RepetitionCopiesSourcePixelsOnly) {
    window::RgbImage source{2, 2, {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}};
    const auto big = window::stretchRepeat(source, 5, 3);
    ASSERT_EQ(big.pixels.size(), 5u * 3u * 3u);
    // Source column is x * 2 / 5 rounded down, so x = 2 gives 0 and x = 3 gives 1; rows follow y *
    // 2 / 3.
    const unsigned char expected[3][5] = {
        {10, 10, 10, 20, 20}, {10, 10, 10, 20, 20}, {30, 30, 30, 40, 40}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(big.pixels[static_cast<std::size_t>((y * 5 + x) * 3)], expected[y][x])
                << x << "," << y;
        }
    }
}

} // namespace
