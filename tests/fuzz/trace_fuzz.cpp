// Any text fed to lorventa-trace is parsed, played and printed without a
// crash, and every state it prints is exactly one line.
#include "tools/state_json.h"
#include "tools/trace_script.h"
#include "tools/trace_session.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // One session plays the whole input, so each line acts on the state the earlier ones left.
    trace::TraceSession session;
    std::size_t start = 0;
    // With <=, the text after the last break is parsed too, even when empty: "a\n" gives "a", then
    // "" at start 2, and start 3 ends the loop.
    while (start <= input.size()) {
        // Without a further break, find gives npos and min turns it into the input's size.
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const auto event = trace::parseLine(input.substr(start, end - start));
        start = end + 1;
        if (!event.error.empty()) {
            break;
        }
        if (event.kind == trace::EventKind::Skip) {
            continue;
        }
        const auto outcome = session.play(event);
        if (!outcome.error.empty()) {
            break;
        }
        const std::string line = trace::stateJson(trace::eventName(event), outcome.delivered,
                                                  session.flow().controls(), session.score());
        // The empty check comes first because front and back need at least one character.
        if (line.empty() || line.front() != '{' || line.back() != '}' ||
            line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
