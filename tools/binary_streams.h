#pragma once

namespace trace {

// Standard input, output and error as bytes, so that a line ends in '\n' alone and
// every byte read is the byte in the file, on every platform.
void useBinaryStandardStreams();

} // namespace trace
