// sceGuClear: fills colour, alpha (the stencil) and depth inside the scissor. A colour clear keeps the destination
// alpha; only a stencil clear sets it.
#include "diagnostics.h"
#include "engine_parts.h"
#include "pspgu.h"

namespace ge {

void clearBuffers(const EngineState& s, uint32_t flags) {
    const Target t = resolveTarget(s);
    if (!t.color || t.clip.empty()) return;
    const ClipRect& c = t.clip;
    const bool color = flags & GU_COLOR_BUFFER_BIT;
    const bool stencil = flags & GU_STENCIL_BUFFER_BIT;
    const bool depth = flags & GU_DEPTH_BUFFER_BIT;

    if (color || stencil) {
        uint32_t keep = (color ? 0u : 0x00FFFFFFu) | (stencil ? 0u : 0xFF000000u);
        uint32_t fill = (color ? s.reg(RegClearColor) & 0x00FFFFFFu : 0u) |
                        (stencil ? (s.reg(RegClearStencil) & 0xFFu) << 24 : 0u);
        for (int y = c.y0; y < c.y1; ++y) {
            uint32_t* row = t.color + size_t(y) * t.colorStride;
            if (keep == 0) {
                for (int x = c.x0; x < c.x1; ++x) row[x] = fill;
            } else {
                for (int x = c.x0; x < c.x1; ++x) row[x] = (row[x] & keep) | fill;
            }
        }
        invalidateTextures(reinterpret_cast<uintptr_t>(t.color + size_t(c.y0) * t.colorStride),
                           (size_t(c.y1 - c.y0) * t.colorStride) * 4);
    }
    if (depth && t.depth) {
        const uint16_t z = uint16_t(s.reg(RegClearDepth));
        for (int y = c.y0; y < c.y1; ++y) {
            uint16_t* row = t.depth + size_t(y) * t.depthStride;
            for (int x = c.x0; x < c.x1; ++x) row[x] = z;
        }
        invalidateTextures(reinterpret_cast<uintptr_t>(t.depth + size_t(c.y0) * t.depthStride),
                           (size_t(c.y1 - c.y0) * t.depthStride) * 2);
    } else if (depth) {
        reportOnce("clear-depth", "GE", "depth clear without a depth buffer in video memory skipped");
    }
}

} // namespace ge
