// A label's text by unit, as a screen reader's review reads it: each unit's
// pieces, the text's edges, and offsets and units no caller should send.
#include "app/accessibility/label_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using accessibility::atspi::pieceAt;
using accessibility::atspi::TextPiece;
using accessibility::atspi::TextUnit;

// Two lines, two sentences on the first, Cyrillic throughout (two bytes a
// character), a double space between words.
const std::string Label = "Вы молоды.  Вам хорошо!\nНе спешите";

struct Case {
    TextUnit unit;
    int offset;
    const char* text;
    int start;
    int end;
};

TEST(LabelText, EachUnitsPieceAroundAnOffset) {
    const Case cases[] = {
        {TextUnit::character, 0, "В", 0, 1},
        {TextUnit::character, 33, "е", 33, 34},
        {TextUnit::character, 34, "", 34, 34}, // at the end
        {TextUnit::word, 0, "Вы ", 0, 3},
        {TextUnit::word, 4, "молоды.  ", 3, 12},
        {TextUnit::word, 10, "молоды.  ", 3, 12}, // on the spaces after it
        {TextUnit::word, 20, "хорошо!\n", 16, 24},
        {TextUnit::word, 34, "спешите", 27, 34}, // at the end: the last word
        {TextUnit::sentence, 5, "Вы молоды.  ", 0, 12},
        {TextUnit::sentence, 12, "Вам хорошо!\n", 12, 24},
        {TextUnit::sentence, 30, "Не спешите", 24, 34},
        {TextUnit::line, 11, "Вы молоды.  Вам хорошо!\n", 0, 24},
        {TextUnit::line, 23, "Вы молоды.  Вам хорошо!\n", 0, 24}, // the break itself
        {TextUnit::line, 24, "Не спешите", 24, 34},
        {TextUnit::paragraph, 30, "Не спешите", 24, 34},
    };
    for (const Case& c : cases) {
        const TextPiece piece = pieceAt(Label, c.offset, c.unit);
        EXPECT_EQ(piece.text, c.text) << "unit " << static_cast<int>(c.unit) << " at " << c.offset;
        EXPECT_EQ(piece.start, c.start)
            << "unit " << static_cast<int>(c.unit) << " at " << c.offset;
        EXPECT_EQ(piece.end, c.end) << "unit " << static_cast<int>(c.unit) << " at " << c.offset;
    }
}

TEST(LabelText, OffsetsOutsideTheTextGiveNothing) {
    for (const int offset : {-1, 35, INT_MIN, INT_MAX}) {
        for (const TextUnit unit : {TextUnit::character, TextUnit::word, TextUnit::line}) {
            const TextPiece piece = pieceAt(Label, offset, unit);
            EXPECT_TRUE(piece.text.empty() && piece.start == 0 && piece.end == 0) << offset;
        }
    }
    const TextPiece empty = pieceAt("", 0, TextUnit::line);
    EXPECT_TRUE(empty.text.empty() && empty.start == 0 && empty.end == 0);
}

TEST(LabelText, OnlyTheFiveUnitsAreKnown) {
    TextUnit unit{};
    for (const long long number : {0LL, 4LL}) {
        EXPECT_TRUE(accessibility::atspi::unitFromNumber(number, unit)) << number;
    }
    EXPECT_EQ(unit, TextUnit::paragraph);
    for (const long long number : {-1LL, 5LL, static_cast<long long>(UINT_MAX), LLONG_MIN}) {
        EXPECT_FALSE(accessibility::atspi::unitFromNumber(number, unit)) << number;
    }
}

} // namespace
