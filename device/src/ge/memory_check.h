// Where the engine may read and write. Video memory is the engine's own; other memory (the list, a texture or a copy
// source in main memory) is read only over the extent its command describes, and only when that extent is mapped.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ge {

uint8_t* vramBase();
size_t vramSize();

// The whole of [p, p + bytes) lies in video memory.
bool insideVram(uintptr_t p, size_t bytes);

// The whole of [p, p + bytes) lies in mapped memory of this process (video memory included). Addresses in the
// first 64 KiB are never accepted: there a VRAM offset or a small integer was passed where an address belongs.
bool readableMemory(uintptr_t p, size_t bytes);

} // namespace ge
