#include "tools/binary_streams.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace trace {

// The C library's text mode would turn '\n' into "\r\n" and stop reading at
// a Ctrl+Z byte.
void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace trace
