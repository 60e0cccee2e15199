#include "tools/binary_streams.h"

namespace trace {

// POSIX streams carry bytes as they are.
void useBinaryStandardStreams() {}

} // namespace trace
