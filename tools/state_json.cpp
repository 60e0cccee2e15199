/*
 * Builds one JSON object by joining strings in a fixed key order, from the event name, the
 * controls and the score. Each helper returns a finished fragment, so stateJson adds just the keys
 * and commas between them. Text goes through jsonString, which escapes line breaks, so the result
 * stays on one line; LineWriter::write adds the '\n' that ends it.
 */
#include "tools/state_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace trace {

namespace {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the c < 0x20
        // test below and be escaped instead of copied.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                std::array<char, 8> escaped{};
                std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
                out += escaped.data();
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// Whole numbers keep one decimal ("17.0") so that a reader sees a double.
std::string jsonNumber(double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 64> digits{};
    // The limit keeps fixed form to 15 digits before the point. 1e15 and 2.5 take the other
    // branch, the shortest text that reads back as the same double: 1e+15 and 2.5.
    const bool whole = value == std::trunc(value) && std::fabs(value) < 1e15;
    const auto result = whole ? std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed, 1)
                              : std::to_chars(digits.data(), digits.data() + digits.size(), value);
    // to_chars writes no NUL, so result.ptr marks the end.
    return std::string(digits.data(), result.ptr);
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

std::string label(const quiz::LabelState& l) {
    return "{\"Caption\":" + jsonString(l.caption) + ",\"Visible\":" + jsonBool(l.visible) + "}";
}

std::string button(const quiz::ButtonState& b, bool withTag) {
    std::string out = "{\"Caption\":" + jsonString(b.caption) +
                      ",\"Visible\":" + jsonBool(b.visible) + ",\"Enabled\":" + jsonBool(b.enabled);
    if (withTag) {
        out += ",\"Tag\":" + std::to_string(b.step);
    }
    return out + "}";
}

// The type is written beside the value, so a byte 5 and a double 5.0 stay distinct; a sum holding
// neither gives "empty".
std::string total(const quiz::ScoreTotal& sum) {
    if (const auto* d = std::get_if<double>(&sum)) {
        return "{\"type\":\"double\",\"value\":" + jsonNumber(*d) + "}";
    }
    if (const auto* b = std::get_if<std::uint8_t>(&sum)) {
        return "{\"type\":\"byte\",\"value\":" + std::to_string(*b) + "}";
    }
    return "{\"type\":\"empty\",\"value\":null}";
}

} // namespace

std::string stateJson(std::string_view event, bool delivered, const quiz::Controls& c,
                      const quiz::ScoreKeeper& score) {
    const auto& group = c.answers;
    return "{\"event\":" + jsonString(event) + ",\"delivered\":" + jsonBool(delivered) +
           ",\"closed\":" + jsonBool(c.form.closed) +
           ",\"Form1\":{\"Tag\":" + std::to_string(c.form.step) +
           "},\"Label1\":" + label(c.statement) + ",\"Label2\":" + label(c.questionNumber) +
           ",\"RadioGroup1\":{\"Visible\":" + jsonBool(group.visible) +
           ",\"Enabled\":" + jsonBool(group.enabled) +
           ",\"ItemIndex\":" + std::to_string(group.chosen) +
           "},\"Button1\":" + button(c.mainButton, true) +
           ",\"Button2\":" + button(c.exitButton, false) +
           ",\"AnswerWeight\":" + jsonNumber(score.AnswerWeight) +
           ",\"ScoreSum\":" + total(score.ScoreSum) +
           ",\"QuestionCounter\":" + jsonNumber(score.QuestionCounter) + "}";
}

} // namespace trace
