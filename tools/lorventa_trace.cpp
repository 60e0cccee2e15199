// Plays a run of the quiz from standard input, one event per line, and prints
// the state after each event as one line of JSON. Exit status 2 on bad input.
#include "tools/state_json.h"
#include "tools/trace_script.h"
#include "tools/trace_session.h"

#include <iostream>
#include <string>

int main() {
    std::ios::sync_with_stdio(false);
    trace::TraceSession session;
    std::string line;
    long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        const trace::ParsedLine event = trace::parseLine(line);
        std::string error = event.error;
        if (error.empty() && event.kind != trace::EventKind::Skip) {
            const auto outcome = session.play(event);
            error = outcome.error;
            if (error.empty()) {
                // Written whole, so that a reader never sees half a line.
                std::cout << trace::stateJson(trace::eventName(event), outcome.delivered,
                                              session.flow().controls(), session.score()) +
                                 '\n';
            }
        }
        if (!error.empty()) {
            std::cout.flush();
            std::cerr << "lorventa-trace: line " << lineNumber << ": " << error << '\n';
            return 2;
        }
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
