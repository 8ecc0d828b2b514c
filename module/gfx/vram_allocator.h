// Hands out blocks of the graphics engine's 2 MiB of video memory. Only bookkeeping lives in main memory; the
// allocator never touches video memory itself.
#pragma once

// A block of at least size bytes (rounded up to 16), or nullptr when no gap is large enough.
void* vramAlloc(unsigned int size);
// Gives back the block that starts at address; nullptr or an address that starts no block is ignored.
void vramFree(void* address);
