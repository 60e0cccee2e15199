#pragma once

#include "app/accessible_form.h"

#include <optional>
#include <span>

// Where a label's characters are, from the boxes the form gives (one per
// character, in screen pixels): a character's box, a range's, and the
// character at a point. Every answer is bounded by the text: an end past it
// is its end, an offset or a start outside it has no box, and nothing walks
// further than its characters. No sum overflows: a box that would reach
// past the plane of int coordinates ends at its edge.
namespace accessibility::atspi {

using Box = accessibility::CharacterBox;

// The box of the character at offset; none outside the text.
std::optional<Box> characterBox(std::span<const Box> boxes, int offset);

// The smallest box around the characters from start up to end (not
// included; an end past the text is its end); none for a range that is
// empty or starts outside the text.
std::optional<Box> rangeBox(std::span<const Box> boxes, int start, int end);

// The offset of the character drawn at a point, or -1 where none is.
int offsetAt(std::span<const Box> boxes, int x, int y);

// A box on the screen as seen from an origin (a window's corner, say).
Box relativeTo(const Box& box, int originX, int originY);

} // namespace accessibility::atspi
