#include "tools/trace_script.h"

#include <array>
#include <charconv>
#include <vector>

namespace trace {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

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

// A short, printable copy of untrusted input for an error message.
std::string quoted(std::string_view text) {
    constexpr std::size_t limit = 40;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f || c == '"') ? '?' : static_cast<char>(c);
    }
    if (text.size() > limit) {
        out += "...";
    }
    return out + "\"";
}

ParsedLine failure(std::string message) {
    ParsedLine parsed;
    parsed.error = std::move(message);
    return parsed;
}

ParsedLine parseSelect(std::string_view argument) {
    int item = -1;
    const auto* end = argument.data() + argument.size();
    const auto [ptr, ec] = std::from_chars(argument.data(), end, item);
    if (ec == std::errc::result_out_of_range) {
        return failure("item " + quoted(argument) + " is outside 0 to 3");
    }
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
        parsed.kind = EventKind::ClickFrame;
    } else if (w[0] == "select") {
        return failure("select needs one item number, 0 to 3");
    } else {
        return failure("unknown event " + quoted(line));
    }
    return parsed;
}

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
