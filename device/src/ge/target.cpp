/*
 * Works out where the GE draws from its registers: the 32-bit colour buffer's address, stride and
 * clip rectangle, and a depth buffer when one covers that clip. The clip is the scissor box when
 * scissoring is on, else the screen size, cut to the buffer's width and to the rows that fit in
 * video memory. Any bad setting gives a default Target after a one-time report.
 */
#include "diagnostics.h"
#include "engine_state.h"
#include "memory_check.h"
#include "pspgu.h"

#include <algorithm>

namespace ge {

Target resolveTarget(const EngineState& s) {
    Target t;
    if (s.reg(RegDrawPsm) != GU_PSM_8888) {
        reportOnce("draw-psm", "GE", "draw buffer format %u is not drawn: only 32-bit (8888) frames are",
                   s.reg(RegDrawPsm));
        return t;
    }
    const size_t vram = vramSize();
    const size_t drawOffset = s.reg(RegDrawOffset);
    const int stride = int(s.reg(RegDrawWidth));
    if (stride <= 0 || stride > 4096 || drawOffset % 4 != 0 || drawOffset >= vram) {
        reportOnce("draw-buffer", "GE", "draw buffer at VRAM offset 0x%zx, width %d lies outside video memory",
                   drawOffset, stride);
        return t;
    }
    // For example 1048576 bytes left after the offset with a stride of 512 pixels allow 1048576 /
    // 2048 = 512 rows.
    int rowsThatFit = int((vram - drawOffset) / (size_t(stride) * 4));

    ClipRect c;
    if (s.enabled(GU_SCISSOR_TEST))
        c = {int(s.reg(RegScissorX0)), int(s.reg(RegScissorY0)), int(s.reg(RegScissorX1)), int(s.reg(RegScissorY1))};
    else
        c = {0, 0, int(s.reg(RegScreenWidth)), int(s.reg(RegScreenHeight))};
    c.x0 = std::max(c.x0, 0);
    c.y0 = std::max(c.y0, 0);
    c.x1 = std::min(c.x1, stride);
    c.y1 = std::min(c.y1, rowsThatFit);
    t.clip = c;
    t.color = reinterpret_cast<uint32_t*>(vramBase() + drawOffset);
    t.colorStride = stride;

    const size_t depthOffset = s.reg(RegDepthOffset);
    const int depthStride = int(s.reg(RegDepthWidth));
    if (depthStride > 0 && depthStride <= 4096 && depthOffset % 2 == 0 && depthOffset < vram && !c.empty()) {
        // The end of the clip's last depth row at 2 bytes a depth value; when it passes video
        // memory, or the clip is wider than the depth stride, t.depth stays null.
        size_t lastByte = depthOffset + (size_t(c.y1 - 1) * depthStride + size_t(std::max(c.x1, 0))) * 2;
        if (c.x1 <= depthStride && lastByte <= vram) {
            t.depth = reinterpret_cast<uint16_t*>(vramBase() + depthOffset);
            t.depthStride = depthStride;
        }
    }
    // Only with depth testing on is a missing depth buffer reported.
    if (!t.depth && !c.empty() && (s.enabled(GU_DEPTH_TEST)))
        reportOnce("depth-buffer", "GE", "depth buffer at VRAM offset 0x%zx, width %d does not cover the drawing area",
                   depthOffset, depthStride);
    return t;
}

} // namespace ge
