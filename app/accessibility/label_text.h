#pragma once

#include <string>

// A label's text as a screen reader reads it through AT-SPI's Text
// interface: pieces of it by offset and unit, counted in characters. Any
// offset and any unit a caller sends is answered at once: offsets outside
// the text and units unknown here give an empty piece, never an error.
namespace accessibility::atspi {

// The units a piece is taken in, as ATK numbers its granularities.
enum class TextUnit { character, word, sentence, line, paragraph };

struct TextPiece {
    std::string text; // UTF-8
    int start = 0;    // in characters
    int end = 0;      // one past the last character
};

// The unit's piece around the character at offset (a word with the spaces
// that follow it, a line with its line break). offset may be the text's
// length, at its end.
TextPiece pieceAt(const std::string& text, int offset, TextUnit unit);

// The number a caller sends for a unit, or none for one it made up.
bool unitFromNumber(long long number, TextUnit& unit);

} // namespace accessibility::atspi
