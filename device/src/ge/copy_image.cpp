// sceGuCopyImage: a raw block transfer of pixels between two addresses, with no blending and no scissor. The
// destination must lie in video memory; the source may be video memory or mapped main memory.
#include "diagnostics.h"
#include "engine_parts.h"
#include "memory_check.h"
#include "pspgu.h"

#include <cstring>

namespace ge {

namespace {
// Bytes from the block's first pixel to the end of its last row, in a buffer `stride` pixels wide.
bool blockExtent(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t stride, uint32_t bpp, size_t& first,
                 size_t& bytes) {
    if (w == 0 || h == 0 || stride == 0 || w > 4096 || h > 4096 || stride > 4096 || x > 4096 || y > 4096)
        return false;
    first = (size_t(y) * stride + x) * bpp;
    bytes = ((size_t(h) - 1) * stride + w) * bpp;
    return true;
}
} // namespace

void copyImage(const CopyImageArgs& a) {
    uint32_t bpp;
    switch (a.psm) {
    case GU_PSM_8888: bpp = 4; break;
    case GU_PSM_5650:
    case GU_PSM_5551:
    case GU_PSM_4444: bpp = 2; break;
    default:
        report("GE", "copy of pixel format %u skipped: only 16- and 32-bit pixels are copied", a.psm);
        return;
    }
    size_t srcFirst, srcBytes, dstFirst, dstBytes;
    if (!blockExtent(a.sx, a.sy, a.width, a.height, a.srcw, bpp, srcFirst, srcBytes) ||
        !blockExtent(a.dx, a.dy, a.width, a.height, a.destw, bpp, dstFirst, dstBytes)) {
        report("GE", "copy of %ux%u pixels (source width %u, destination width %u) skipped: bad size", a.width,
               a.height, a.srcw, a.destw);
        return;
    }
    const uintptr_t src = joinPointer(a.srcLo, a.srcHi) + srcFirst;
    const uintptr_t dst = joinPointer(a.destLo, a.destHi) + dstFirst;
    if (!insideVram(dst, dstBytes)) {
        report("GE", "copy to %p skipped: the destination block does not lie in video memory",
               reinterpret_cast<void*>(dst));
        return;
    }
    if (!readableMemory(src, srcBytes)) {
        report("GE", "copy from %p skipped: the source block is not readable memory", reinterpret_cast<void*>(src));
        return;
    }
    const size_t rowBytes = size_t(a.width) * bpp;
    if (a.srcw == a.destw && a.width == a.srcw) {
        std::memmove(reinterpret_cast<void*>(dst), reinterpret_cast<const void*>(src), rowBytes * a.height);
    } else {
        for (uint32_t row = 0; row < a.height; ++row)
            std::memmove(reinterpret_cast<uint8_t*>(dst) + size_t(row) * a.destw * bpp,
                         reinterpret_cast<const uint8_t*>(src) + size_t(row) * a.srcw * bpp, rowBytes);
    }
    invalidateTextures(dst, dstBytes);
}

} // namespace ge
