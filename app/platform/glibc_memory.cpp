#include "app/platform/memory.h"

#include <malloc.h>

namespace platform {

void keepLargeBlocksApart() {
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    // One heap for every thread: the start-up helpers' small blocks stay
    // with the rest, and no second heap is kept for the program's life.
    mallopt(M_ARENA_MAX, 1);
}

void returnFreedMemory() {
    malloc_trim(0);
}

} // namespace platform
