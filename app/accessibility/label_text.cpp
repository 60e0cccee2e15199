#include "app/accessibility/label_text.h"

#include <glib.h>

#include <vector>

namespace accessibility::atspi {

namespace {

bool space(gunichar c) {
    return g_unichar_isspace(c) != 0;
}

bool sentenceEnd(gunichar c) {
    return c == '.' || c == '!' || c == '?' || c == 0x2026; // …
}

// Where the unit's pieces begin: always at 0, and where the unit says.
std::vector<int> pieceStarts(const std::vector<gunichar>& chars, TextUnit unit) {
    const int length = static_cast<int>(chars.size());
    std::vector<int> starts{0};
    // Runs one past the last character so that a closing line break opens an empty last line:
    // "a\n" gives line starts 0 and 2.
    for (int i = 1; i <= length; ++i) {
        const gunichar before = chars[static_cast<std::size_t>(i - 1)];
        const bool atEnd = i == length;
        const gunichar here = atEnd ? 0 : chars[static_cast<std::size_t>(i)];
        bool starts_here = false;
        switch (unit) {
        case TextUnit::character:
            starts_here = !atEnd;
            break;
        case TextUnit::word:
            starts_here = !atEnd && space(before) && !space(here);
            break;
        case TextUnit::sentence:
            // After an end mark and the spaces that follow it.
            if (!atEnd && space(before) && !space(here)) {
                // In "Hi.  Yes" the walk back from index 4 stops on the mark at 2, so a sentence
                // starts at 5.
                int j = i - 1;
                while (j > 0 && space(chars[static_cast<std::size_t>(j)])) {
                    --j;
                }
                starts_here = sentenceEnd(chars[static_cast<std::size_t>(j)]);
            }
            break;
        case TextUnit::line:
        case TextUnit::paragraph: // a label's lines are its paragraphs
            starts_here = before == '\n';
            break;
        }
        if (starts_here) {
            starts.push_back(i);
        }
    }
    return starts;
}

} // namespace

bool unitFromNumber(long long number, TextUnit& unit) {
    // Checked before the cast; on false, unit keeps its old value. The bound relies on paragraph
    // staying the last enumerator.
    if (number < 0 || number > static_cast<long long>(TextUnit::paragraph)) {
        return false;
    }
    unit = static_cast<TextUnit>(number);
    return true;
}

TextPiece pieceAt(const std::string& text, int offset, TextUnit unit) {
    std::vector<gunichar> chars;
    for (const char* p = text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        chars.push_back(g_utf8_get_char(p));
    }
    const int length = static_cast<int>(chars.size());
    if (offset < 0 || offset > length) {
        return {};
    }
    const std::vector<int> starts = pieceStarts(chars, unit);
    int start = 0;
    int end = length;
    // For words in "one two", starts are 0 and 4: offset 3 gives "one ", offset 5 gives "two".
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] <= offset) {
            start = starts[i];
            end = i + 1 < starts.size() ? starts[i + 1] : length;
        }
    }
    // Without this, the offset after the last character would return that character again; larger
    // units do give their last piece there.
    if (unit == TextUnit::character && offset == length) {
        start = end = length;
    }
    const char* from = g_utf8_offset_to_pointer(text.c_str(), start);
    const char* to = g_utf8_offset_to_pointer(text.c_str(), end);
    return {std::string(from, to), start, end};
}

} // namespace accessibility::atspi
