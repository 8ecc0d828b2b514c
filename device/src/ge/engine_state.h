// The engine's registers as the list sets them, and the views of them that the drawing code uses.
#pragma once
#include "commands.h"

#include <cstdint>

namespace ge {

struct EngineState {
    uint32_t regs[RegCount];
    float matrices[4][16]; // column-major, by MatrixKind

    uint32_t reg(Reg r) const { return regs[r]; }
    float regf(Reg r) const { return bitsFloat(regs[r]); }
    bool enabled(int guState) const { return regs[RegEnableBase + guState] != 0; }
};

// The rectangle drawing may touch: the scissor while the scissor test is on, else the screen; always clipped to
// the draw buffer's rows that fit in video memory. Ends are exclusive; empty when x0 >= x1 or y0 >= y1.
struct ClipRect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The draw buffer as a pixel pointer, or null when it does not lie in video memory.
struct Target {
    uint32_t* color = nullptr; // 8888 pixels
    int colorStride = 0;       // pixels a row
    uint16_t* depth = nullptr; // null: no usable depth buffer
    int depthStride = 0;
    ClipRect clip{0, 0, 0, 0};
};

// Resolves the draw and depth buffers and the clip rectangle; reports (once) a buffer outside video memory.
Target resolveTarget(const EngineState& s);

} // namespace ge
