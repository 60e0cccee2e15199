#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One line of a trace script: an event the user or the window system raises.
namespace trace {

// An event line is a few words; anything longer is not a script.
constexpr std::size_t MaxLineLength = 1024;

enum class EventKind { Skip, Create, Select, ClickButton1, ClickButton2, ClickFrame, Close };

struct ParsedLine {
    EventKind kind = EventKind::Skip;
    int item = -1;     // for Select
    std::string error; // non-empty when the line is not understood
};

// Blank lines and lines whose first word starts with '#' give Skip. A line
// that begins with a UTF-8 byte-order mark is an error that names it.
ParsedLine parseLine(std::string_view line);

// The event written back in its canonical form, e.g. "select 2".
std::string eventName(const ParsedLine& event);

} // namespace trace
