#include "app/platform/memory.h"

namespace platform {

// The Windows heap hands large freed blocks back by itself.
void keepLargeBlocksApart() {}
void returnFreedMemory() {}

} // namespace platform
