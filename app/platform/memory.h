#pragma once

// How the program's heap gives memory back to the system.
namespace platform {

// Large short-lived buffers (the picture while it is decoded and stretched)
// get pages of their own, which go back to the system when freed.
void keepLargeBlocksApart();

// Hands freed memory back to the system now rather than keep it.
void returnFreedMemory();

} // namespace platform
