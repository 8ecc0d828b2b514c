#include "memory_check.h"

#include "pspge.h"

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <unistd.h>

#include <vector>
#endif

namespace ge {

uint8_t* vramBase() { return static_cast<uint8_t*>(sceGeEdramGetAddr()); }
size_t vramSize() { return sceGeEdramGetSize(); }

bool insideVram(uintptr_t p, size_t bytes) {
    auto base = reinterpret_cast<uintptr_t>(vramBase());
    if (!base) return false;
    return p >= base && bytes <= vramSize() && p - base <= vramSize() - bytes;
}

namespace {

#ifdef __EMSCRIPTEN__
// WebAssembly has no mincore (it fails with ENOSYS): its memory is one block from address 0 up to its current size,
// all of it readable, which grows but never shrinks.
bool mapped(uintptr_t p, size_t bytes) {
    const uint64_t size = uint64_t(__builtin_wasm_memory_size(0)) * 65536;
    return p < size && bytes <= size - p;
}
#else
// mincore fails with ENOMEM when any page of the range is not mapped: a cheap question to the kernel that keeps a
// stray pointer from becoming a crash.
bool mapped(uintptr_t p, size_t bytes) {
    static const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    uintptr_t first = p & ~(pageSize - 1);
    uintptr_t end = p + bytes;
    size_t pages = (end - first + pageSize - 1) / pageSize;
    unsigned char small[64];
    std::vector<unsigned char> large;
    unsigned char* vec = small;
    if (pages > sizeof small) {
        large.resize(pages);
        vec = large.data();
    }
    return mincore(reinterpret_cast<void*>(first), pages * pageSize, vec) == 0;
}
#endif

} // namespace

bool readableMemory(uintptr_t p, size_t bytes) {
    // The WebAssembly build links its static data from this address up (-sGLOBAL_BASE=65536 in its link options;
    // the linker's own default of 1024 would put the game's tables below it): change both together.
    constexpr uintptr_t kLowestAddress = 0x10000;
    if (p < kLowestAddress || p + bytes < p) return false;
    if (insideVram(p, bytes)) return true;
    if (bytes == 0) return true;
    return mapped(p, bytes);
}

bool MappedPages::readable(uintptr_t p, size_t bytes) {
    const uintptr_t end = p + bytes;
    for (const auto& [first, last] : known_)
        if (p >= first && end <= last && end >= p) return true;
    if (!readableMemory(p, bytes)) return false;
    constexpr uintptr_t kPage = 4096;
    if (known_.size() < 64) known_.emplace_back(p & ~(kPage - 1), (end + kPage - 1) & ~(kPage - 1));
    return true;
}

} // namespace ge
