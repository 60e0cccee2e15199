/*
 * Turns a script line into an event or an error text, and an event back into text. parseLine
 * splits the line into words and picks the event by exact, case-sensitive match on the words and
 * their number; select hands its argument to parseSelect. Input echoed in a message goes through
 * quoted first. No state is kept between calls, so the order of events is not checked here.
 */
#include "tools/trace_script.h"

#include <array>
#include <charconv>
#include <vector>

namespace trace {

namespace {

// Counting '\r' as space lets a script with "\r\n" line ends parse like any other.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The views point into the caller's bytes and must not outlive them. Runs of spaces give no empty
// words, so parseLine can call front() on the first word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) {
            ++i;
        }
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

// Bytes that start a well-formed UTF-8 character at text[i], or 0: the
// shortest form only, no surrogate, nothing past U+10FFFF. point is the
// character.
std::size_t utf8Length(std::string_view text, std::size_t i, char32_t& point) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xe0) == 0xc0 ? 2
                               : (lead & 0xf0) == 0xe0 ? 3
                               : (lead & 0xf8) == 0xf0 ? 4
                                                       : 0;
    // A character cut off by the end of text is malformed; this test also keeps text[i + k] below
    // in bounds.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    static constexpr unsigned char leadBits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    // For the bytes 0xc3 0xa9, the lead leaves 0x03, and the loop makes (0x03 << 6) | 0x29 = 0xe9.
    point = lead & leadBits[length];
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        point = (point << 6) | (next & 0x3f);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // least rejects overlong forms: 0xc0 0x80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (point < least[length] || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff) {
        return 0;
    }
    return length;
}

// A short, printable copy of untrusted input for an error message: cut after
// a number of characters, never inside one, with control characters (C0,
// DEL and C1) and bytes that are not well-formed UTF-8 written as \xNN, a
// byte at a time.
std::string quoted(std::string_view text) {
    constexpr std::size_t limit = 40; // characters
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    // A whole character and an escaped byte each count as one, and each adds at most four bytes to
    // out.
    for (std::size_t shown = 0; i < text.size() && shown < limit; ++shown) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t point = 0;
        const std::size_t length = utf8Length(text, i, point);
        // U+0085 is 0xc2 0x85: point catches the first byte, and the second, now on its own, has
        // length 0, so both are escaped.
        const bool control = point < 0x20 || (point >= 0x7f && point <= 0x9f);
        // Quotes and backslashes are escaped too, so a quote in the input cannot look like the
        // closing one, nor a typed \x41 like an escape.
        if (length == 0 || control || c == '"' || c == '\\') {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (i < text.size()) {
        out += "...";
    }
    return out + "\"";
}

// kind stays Skip here, so a caller must look at error before kind.
ParsedLine failure(std::string message) {
    ParsedLine parsed;
    parsed.error = std::move(message);
    return parsed;
}

ParsedLine parseSelect(std::string_view argument) {
    int item = -1;
    const auto* end = argument.data() + argument.size();
    const auto [ptr, ec] = std::from_chars(argument.data(), end, item);
    // On overflow from_chars leaves item unchanged, so the message shows the text instead of the
    // number.
    if (ec == std::errc::result_out_of_range) {
        return failure("item " + quoted(argument) + " is outside 0 to 3");
    }
    // ptr stops at the first unused character, so "2x" is refused although 2 was read. "+2" fails
    // as well, since from_chars accepts no plus sign.
    if (ec != std::errc{} || ptr != end) {
        return failure("item " + quoted(argument) + " is not a number");
    }
    if (item < 0 || item > 3) {
        return failure("item " + std::to_string(item) + " is outside 0 to 3");
    }
    ParsedLine parsed;
    parsed.kind = EventKind::Select;
    parsed.item = item;
    return parsed;
}

} // namespace

ParsedLine parseLine(std::string_view line) {
    // isSpace does not cover these bytes, so they would stick to the first word and make a correct
    // "create" an unknown event.
    if (line.starts_with("\xef\xbb\xbf")) {
        return failure("the line starts with a UTF-8 byte-order mark; save the script without it");
    }
    const auto w = words(line);
    if (w.empty() || w[0].front() == '#') {
        return {};
    }
    ParsedLine parsed;
    if (w.size() == 1 && w[0] == "create") {
        parsed.kind = EventKind::Create;
    } else if (w.size() == 1 && w[0] == "close") {
        parsed.kind = EventKind::Close;
    } else if (w.size() == 2 && w[0] == "select") {
        return parseSelect(w[1]);
    } else if (w.size() == 2 && w[0] == "click" && w[1] == "Button1") {
        parsed.kind = EventKind::ClickButton1;
    } else if (w.size() == 2 && w[0] == "click" && w[1] == "Button2") {
        parsed.kind = EventKind::ClickButton2;
    } else if (w.size() == 2 && w[0] == "click" && w[1] == "frame") {
        // Reached when select has no argument or more than one; the two-word form has already
        // returned.
        parsed.kind = EventKind::ClickFrame;
    } else if (w[0] == "select") {
        return failure("select needs one item number, 0 to 3");
    } else {
        return failure("unknown event " + quoted(line));
    }
    return parsed;
}

// Spacing and leading zeros are not kept: "select  02" comes back as "select 2". Skip gives an
// empty string.
std::string eventName(const ParsedLine& event) {
    switch (event.kind) {
    case EventKind::Create:
        return "create";
    case EventKind::Select:
        return "select " + std::to_string(event.item);
    case EventKind::ClickButton1:
        return "click Button1";
    case EventKind::ClickButton2:
        return "click Button2";
    case EventKind::ClickFrame:
        return "click frame";
    case EventKind::Close:
        return "close";
    case EventKind::Skip:
        break;
    }
    return "";
}

} // namespace trace
