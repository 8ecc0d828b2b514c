#include "memory_check.h"

#include "pspge.h"

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace ge {

uint8_t* vramBase() { return static_cast<uint8_t*>(sceGeEdramGetAddr()); }
size_t vramSize() { return sceGeEdramGetSize(); }

bool insideVram(uintptr_t p, size_t bytes) {
    auto base = reinterpret_cast<uintptr_t>(vramBase());
    if (!base) return false;
    return p >= base && bytes <= vramSize() && p - base <= vramSize() - bytes;
}

bool readableMemory(uintptr_t p, size_t bytes) {
    constexpr uintptr_t kLowestAddress = 0x10000;
    if (p < kLowestAddress || p + bytes < p) return false;
    if (insideVram(p, bytes)) return true;
    if (bytes == 0) return true;
    // mincore fails with ENOMEM when any page of the range is not mapped: a cheap question to the kernel that
    // keeps a stray pointer from becoming a crash.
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
