// Where the engine may read and write. Video memory is the engine's own; other memory (the list, a texture or a copy
// source in main memory) is read only over the extent its command describes, and only when that extent is mapped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ge {

uint8_t* vramBase();
size_t vramSize();

// The whole of [p, p + bytes) lies in video memory.
bool insideVram(uintptr_t p, size_t bytes);

// The whole of [p, p + bytes) lies in mapped memory of this process (video memory included). Addresses in the
// first 64 KiB are never accepted: there a VRAM offset or a small integer was passed where an address belongs.
bool readableMemory(uintptr_t p, size_t bytes);

// readableMemory with a memory of the whole pages it found mapped, so that data inside them is not asked about
// again: a question to the kernel costs far more than a look through a few ranges. Kept only for as long as nothing
// can unmap them (while one list is recorded or run), then forgotten.
class MappedPages {
public:
    bool readable(uintptr_t p, size_t bytes);
    void forget() { known_.clear(); }

private:
    std::vector<std::pair<uintptr_t, uintptr_t>> known_; // [first, end) page ranges
};

} // namespace ge
