// The display-list encoding shared by the GU library (which writes lists) and the graphics engine (which runs them).
//
// A list is a sequence of 32-bit words. Every command starts with a header word: the opcode in the top 8 bits and
// the number of payload words that follow in the low 24 bits. The engine can therefore step over any command,
// including one it does not know, and it never reads past the list's end. Memory taken from the list with
// sceGuGetMemory sits inside a Skip command; draws refer to vertex and index data by byte offset from the list start.
#pragma once
#include <cstdint>
#include <cstring>

namespace ge {

enum class Op : uint8_t {
    End = 0x01,       // end of the list
    Skip = 0x02,      // payload is data (vertices, indices) the engine jumps over
    SetReg = 0x03,    // pairs of (register, value)
    Matrix = 0x04,    // matrix kind, then 16 floats, column-major
    Clear = 0x05,     // clear flags
    CopyImage = 0x06, // CopyImageArgs
    Draw = 0x07,      // DrawArgs
};

constexpr uint32_t header(Op op, uint32_t payloadWords) { return (uint32_t(op) << 24) | (payloadWords & 0xFFFFFFu); }
constexpr Op headerOp(uint32_t word) { return Op(word >> 24); }
constexpr uint32_t headerWords(uint32_t word) { return word & 0xFFFFFFu; }
constexpr uint32_t kMaxPayloadWords = 0xFFFFFFu;

// The engine's registers: plain state set with SetReg. Floats travel as their bit patterns, pointers as two halves.
enum Reg : uint32_t {
    RegDrawPsm,
    RegDrawOffset, // VRAM offset of the draw buffer
    RegDrawWidth,  // pixels a row
    RegDepthOffset,
    RegDepthWidth,
    RegScreenWidth, // size of the display, for the scissor while the scissor test is off
    RegScreenHeight,
    RegOffsetX, // screen offset subtracted from viewport coordinates
    RegOffsetY,
    RegViewportCx, // viewport centre and size (ints)
    RegViewportCy,
    RegViewportW,
    RegViewportH,
    RegDepthNear, // sceGuDepthRange arguments
    RegDepthFar,
    RegScissorX0, // scissor, exclusive ends
    RegScissorY0,
    RegScissorX1,
    RegScissorY1,
    RegDepthFunc,
    RegDepthMask, // non-zero: depth writes masked
    RegFrontFace,
    RegShadeModel,
    RegAlphaFunc,
    RegAlphaRef,
    RegAlphaMask,
    RegBlendOp,
    RegBlendSrc,
    RegBlendDst,
    RegBlendFixSrc,
    RegBlendFixDst,
    RegMaterialColor, // colour of vertices without one (sceGuColor)
    RegAmbient,
    RegClearColor,
    RegClearDepth,
    RegClearStencil,
    RegTexPsm,
    RegTexSwizzle,
    RegTexWidth,
    RegTexHeight,
    RegTexBufWidth,
    RegTexAddrLo,
    RegTexAddrHi,
    RegTexFunc,
    RegTexTcc,
    RegTexEnvColor,
    RegTexFilterMin,
    RegTexFilterMag,
    RegTexWrapU,
    RegTexWrapV,
    RegTexScaleU, // float bits
    RegTexScaleV,
    RegTexOffsetU,
    RegTexOffsetV,
    RegEnableBase, // RegEnableBase + GU_xxx state: non-zero while enabled
    RegCount = RegEnableBase + 22,
};

enum MatrixKind : uint32_t { MatrixProjection = 0, MatrixView = 1, MatrixModel = 2, MatrixTexture = 3 };

struct CopyImageArgs {
    uint32_t psm;
    uint32_t sx, sy, width, height, srcw;
    uint32_t srcLo, srcHi;
    uint32_t dx, dy, destw;
    uint32_t destLo, destHi;
};

// Vertex and index data live in the list itself: byte offsets from the list start and their sizes.
struct DrawArgs {
    uint32_t prim;
    uint32_t vtype;
    uint32_t count;
    uint32_t vertexOffset, vertexBytes;
    uint32_t indexOffset, indexBytes; // indexBytes 0: not indexed
};

constexpr uint32_t wordsOf(size_t bytes) { return uint32_t((bytes + 3) / 4); }

inline uint32_t floatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float bitsFloat(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline void splitPointer(const void* p, uint32_t& lo, uint32_t& hi) {
    auto v = reinterpret_cast<uintptr_t>(p);
    lo = uint32_t(v);
    hi = uint32_t(uint64_t(v) >> 32);
}
inline uintptr_t joinPointer(uint32_t lo, uint32_t hi) { return uintptr_t((uint64_t(hi) << 32) | lo); }

} // namespace ge
