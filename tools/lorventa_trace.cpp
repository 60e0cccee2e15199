// Plays a run of the quiz from standard input, one event per line, and prints
// the state after each event as one line of JSON. Exit status 2 on bad input,
// 1 when standard input cannot be read or standard output cannot be written.
#include "tools/binary_streams.h"
#include "tools/line_io.h"
#include "tools/state_json.h"
#include "tools/trace_script.h"
#include "tools/trace_session.h"

#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

int failed(const char* what, int error) {
    std::cerr << "lorventa-trace: cannot " << what << ": " << std::strerror(error) << '\n';
    return 1;
}

} // namespace

int main() {
    trace::useBinaryStandardStreams();
    trace::LineReader in(STDIN_FILENO, trace::MaxLineLength);
    trace::LineWriter out(STDOUT_FILENO);
    trace::TraceSession session;
    std::string line;
    for (long lineNumber = 1;; ++lineNumber) {
        std::string error;
        switch (in.next(line)) {
        case trace::LineReader::Result::End:
            return 0;
        case trace::LineReader::Result::ReadError:
            return failed("read standard input", in.error());
        case trace::LineReader::Result::TooLong:
            error = "the line is longer than " + std::to_string(trace::MaxLineLength) + " bytes";
            break;
        case trace::LineReader::Result::Line: {
            const trace::ParsedLine event = trace::parseLine(line);
            error = event.error;
            if (!error.empty() || event.kind == trace::EventKind::Skip) {
                break;
            }
            const auto outcome = session.play(event);
            error = outcome.error;
            if (error.empty() &&
                !out.write(trace::stateJson(trace::eventName(event), outcome.delivered,
                                            session.flow().controls(), session.score()))) {
                return failed("write standard output", out.error());
            }
            break;
        }
        }
        if (!error.empty()) {
            std::cerr << "lorventa-trace: line " << lineNumber << ": " << error << '\n';
            return 2;
        }
    }
}
