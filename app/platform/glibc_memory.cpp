/*
 * Makes glibc's heap return freed memory to the system.
 */
#include "app/platform/memory.h"

#include <malloc.h>

namespace platform {

void keepLargeBlocksApart() {
    // Setting this also stops glibc raising the threshold by itself.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
}

void returnFreedMemory() {
    malloc_trim(0);
}

} // namespace platform
