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

// A copy worked out from its arguments: where it reads and writes, or why it cannot be carried out.
struct CopyPlan {
    enum Fault { None, Format, Size, Destination, Source } fault = None;
    uint32_t bpp = 0;
    uintptr_t src = 0, dst = 0; // first byte of the block
    size_t srcBytes = 0, dstBytes = 0;
};

CopyPlan planCopy(const CopyImageArgs& a) {
    CopyPlan p;
    switch (a.psm) {
    case GU_PSM_8888: p.bpp = 4; break;
    case GU_PSM_5650:
    case GU_PSM_5551:
    case GU_PSM_4444: p.bpp = 2; break;
    default: p.fault = CopyPlan::Format; return p;
    }
    size_t srcFirst, dstFirst;
    if (!blockExtent(a.sx, a.sy, a.width, a.height, a.srcw, p.bpp, srcFirst, p.srcBytes) ||
        !blockExtent(a.dx, a.dy, a.width, a.height, a.destw, p.bpp, dstFirst, p.dstBytes)) {
        p.fault = CopyPlan::Size;
        return p;
    }
    p.src = joinPointer(a.srcLo, a.srcHi) + srcFirst;
    p.dst = joinPointer(a.destLo, a.destHi) + dstFirst;
    if (!insideVram(p.dst, p.dstBytes))
        p.fault = CopyPlan::Destination;
    else if (!listPages().readable(p.src, p.srcBytes))
        p.fault = CopyPlan::Source;
    return p;
}
} // namespace

bool copyOverwritesBlock(const CopyImageArgs& a, const uint32_t* first, int width, int height, int stride) {
    if (a.psm != GU_PSM_8888 || a.destw != uint32_t(stride) || width <= 0 || height <= 0) return false;
    const CopyPlan p = planCopy(a);
    if (p.fault != CopyPlan::None) return false;
    const auto block = reinterpret_cast<uintptr_t>(first);
    const size_t blockBytes = ((size_t(height) - 1) * size_t(stride) + size_t(width)) * 4;
    // The copy must not read what the block's writes would have changed...
    if (p.src < block + blockBytes && block < p.src + p.srcBytes) return false;
    // ...and must write every pixel of the block: both lie on the same rows of `stride` pixels.
    if (block < p.dst || (block - p.dst) % 4 != 0) return false;
    const size_t pixel = (block - p.dst) / 4, row = pixel / size_t(stride), column = pixel % size_t(stride);
    return column + size_t(width) <= a.width && row + size_t(height) <= a.height;
}

void copyImage(const CopyImageArgs& a) {
    const CopyPlan p = planCopy(a);
    switch (p.fault) {
    case CopyPlan::None: break;
    case CopyPlan::Format:
        report("GE", "copy of pixel format %u skipped: only 16- and 32-bit pixels are copied", a.psm);
        return;
    case CopyPlan::Size:
        report("GE", "copy of %ux%u pixels (source width %u, destination width %u) skipped: bad size", a.width,
               a.height, a.srcw, a.destw);
        return;
    case CopyPlan::Destination:
        report("GE", "copy to %p skipped: the destination block does not lie in video memory",
               reinterpret_cast<void*>(p.dst));
        return;
    case CopyPlan::Source:
        report("GE", "copy from %p skipped: the source block is not readable memory", reinterpret_cast<void*>(p.src));
        return;
    }
    const size_t rowBytes = size_t(a.width) * p.bpp;
    if (a.srcw == a.destw && a.width == a.srcw) {
        std::memmove(reinterpret_cast<void*>(p.dst), reinterpret_cast<const void*>(p.src), rowBytes * a.height);
    } else {
        for (uint32_t row = 0; row < a.height; ++row)
            std::memmove(reinterpret_cast<uint8_t*>(p.dst) + size_t(row) * a.destw * p.bpp,
                         reinterpret_cast<const uint8_t*>(p.src) + size_t(row) * a.srcw * p.bpp, rowBytes);
    }
    invalidateTextures(p.dst, p.dstBytes);
}

} // namespace ge
