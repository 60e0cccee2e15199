// Prints the tests' facts (test_facts.h) and the quiz's texts as one JSON
// object, for the clients written in Python and shell. Texts are as the
// quiz holds them: lines break at a carriage return.
#include "tests/support/test_facts.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Makes a JSON string, quotes included. Bytes from 0x20 up, those of UTF-8 letters among them,
// pass through unchanged apart from the quote and the backslash.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xD0 is negative and would pass for a control
        // character below without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Each must return a std::string that is already valid JSON; an empty list gives [].
template <typename List, typename Each> std::string listOf(const List& items, Each each) {
    std::string out = "[";
    for (const auto& item : items) {
        // Anything past the opening bracket means an item came before, so a comma is due.
        out += (out.size() > 1 ? ", " : "") + each(item);
    }
    return out + "]";
}

} // namespace

int main() {
    namespace texts = quiz::texts;
    const auto number = [](int n) { return std::to_string(n); };
    const auto text = [](std::string_view t) { return quoted(t); };
    const auto run = [&](const facts::Run& r) {
        std::array<int, facts::StatementCount> items{};
        for (int n = 1; n <= facts::StatementCount; ++n) {
            // Statements count from 1 and the array from 0, so statement 1's item lands at index
            // 0.
            items[static_cast<std::size_t>(n - 1)] = r.itemFor(n);
        }
        return "{\"total\": " + number(r.total) + ", \"items\": " + listOf(items, number) +
               ", \"verdict\": " + number(r.verdict) + "}";
    };
    // The keys are what the clients look up, so renaming one breaks them. The edge runs have
    // totals 49, 50, 75 and 76, with verdicts 0, 1, 1 and 2. The arrival text is built with
    // placeholders, giving "{number}. {statement}", so clients fill in the pattern instead of
    // repeating it.
    const std::string json =
        "{\n  \"statementCount\": " + number(facts::StatementCount) +
        ",\n  \"answerPoints\": " + listOf(facts::AnswerPoints, number) +
        ",\n  \"verdictHighest\": " + listOf(facts::VerdictHighest, number) +
        ",\n  \"edgeRuns\": " + listOf(facts::edgeRuns(), run) + ",\n  \"place\": [" +
        number(facts::PlaceLeft) + ", " + number(facts::PlaceTop) + "]" + ",\n  \"clientSize\": [" +
        number(facts::ClientWidth) + ", " + number(facts::ClientHeight) + "]" +
        ",\n  \"title\": " + text(texts::WindowTitle) +
        ",\n  \"groupName\": " + text(facts::GroupName) +
        ",\n  \"answers\": " + listOf(texts::AnswerItems, text) +
        ",\n  \"questionPrefix\": " + text(texts::QuestionPrefix) +
        ",\n  \"arrival\": " + text(facts::arrival("{number}", "{statement}")) +
        ",\n  \"captions\": {\"start\": " + text(texts::CaptionStart) +
        ", \"next\": " + text(texts::CaptionNext) + ", \"result\": " + text(texts::CaptionResult) +
        ", \"restart\": " + text(texts::CaptionRestart) +
        ", \"exit\": " + text(texts::CaptionExit) + "}" + ",\n  \"intro\": " + text(texts::Intro) +
        ",\n  \"statements\": " + listOf(texts::Statements, text) +
        ",\n  \"verdicts\": " + listOf(texts::Verdicts, text) + "\n}\n";
    // Output is buffered, so a failed write may show only at the flush; either failure makes the
    // exit status 1.
    return std::fputs(json.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
