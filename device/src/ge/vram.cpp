// Video memory: one 2 MiB block aligned to 2 MiB, so that "base OR offset" and "address AND NOT base" hold as on
// the console.
#include "pspge.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kVramSize = 2u * 1024u * 1024u;

void* vramBlock() {
    static void* const block = [] {
        void* p = std::aligned_alloc(kVramSize, kVramSize);
        if (p) std::memset(p, 0, kVramSize);
        return p;
    }();
    return block;
}
} // namespace

void* sceGeEdramGetAddr(void) { return vramBlock(); }
unsigned int sceGeEdramGetSize(void) { return kVramSize; }
