// State calls: each records registers for the engine and keeps what sceGuGetStatus answers.
#include "../ge/diagnostics.h"
#include "gu_library.h"
#include "pspgu.h"

using namespace gu;
using ge::floatBits;

namespace {
// States 0 to 21 each have one bit of the 32-bit enabled mask.
constexpr int kStateCount = 22;

// Out-of-range states are reported and change nothing.
void setState(int state, bool on, const char* caller) {
    if (state < 0 || state >= kStateCount) {
        ge::report("GU", "%s(%d): unknown state ignored", caller, state);
        return;
    }
    Library& l = lib();
    // The shadow bit changes even when setRegs then drops the register for want of an open list.
    // sceGuGetStatus then answers what was last asked.
    if (on)
        l.enabled |= 1u << state;
    else
        l.enabled &= ~(1u << state);
    // Each state has its own enable register, at RegEnableBase plus the state number, holding 0 or
    // 1.
    setRegs({{ge::Reg(ge::RegEnableBase + state), on ? 1u : 0u}}, caller);
}
} // namespace

// Both values are recorded as given, without masking.
void sceGuOffset(unsigned int x, unsigned int y) { setRegs({{ge::RegOffsetX, x}, {ge::RegOffsetY, y}}, "sceGuOffset"); }

void sceGuViewport(int cx, int cy, int width, int height) {
    setRegs({{ge::RegViewportCx, uint32_t(cx)},
             {ge::RegViewportCy, uint32_t(cy)},
             {ge::RegViewportW, uint32_t(width)},
             {ge::RegViewportH, uint32_t(height)}},
            "sceGuViewport");
}

void sceGuDepthRange(int near, int far) {
    setRegs({{ge::RegDepthNear, uint32_t(near)}, {ge::RegDepthFar, uint32_t(far)}}, "sceGuDepthRange");
}

void sceGuScissor(int x, int y, int w, int h) {
    // The two last arguments are the exclusive end coordinates, not a size.
    setRegs({{ge::RegScissorX0, uint32_t(x)},
             {ge::RegScissorY0, uint32_t(y)},
             {ge::RegScissorX1, uint32_t(w)},
             {ge::RegScissorY1, uint32_t(h)}},
            "sceGuScissor");
}

// The drawing region adds nothing to the scissor for the frames drawn here.
void sceGuRegion(int, int, int, int) {}

void sceGuEnable(int state) { setState(state, true, "sceGuEnable"); }
void sceGuDisable(int state) { setState(state, false, "sceGuDisable"); }

int sceGuGetStatus(int state) {
    // An out-of-range state reads as disabled and is not reported.
    if (state < 0 || state >= kStateCount) return 0;
    return (lib().enabled >> state) & 1;
}

void sceGuSetStatus(int state, int status) { setState(state, status != 0, "sceGuSetStatus"); }

void sceGuDepthFunc(int function) { setRegs({{ge::RegDepthFunc, uint32_t(function)}}, "sceGuDepthFunc"); }
// Any non-zero mask is recorded as 1.
void sceGuDepthMask(int mask) { setRegs({{ge::RegDepthMask, uint32_t(mask != 0)}}, "sceGuDepthMask"); }
void sceGuFrontFace(int order) { setRegs({{ge::RegFrontFace, uint32_t(order)}}, "sceGuFrontFace"); }
void sceGuShadeModel(int mode) { setRegs({{ge::RegShadeModel, uint32_t(mode)}}, "sceGuShadeModel"); }

// The reference and the mask keep only their low 8 bits.
void sceGuAlphaFunc(int func, int value, int mask) {
    setRegs({{ge::RegAlphaFunc, uint32_t(func)},
             {ge::RegAlphaRef, uint32_t(value) & 0xFF},
             {ge::RegAlphaMask, uint32_t(mask) & 0xFF}},
            "sceGuAlphaFunc");
}

void sceGuBlendFunc(int op, int src, int dest, unsigned int srcfix, unsigned int destfix) {
    setRegs({{ge::RegBlendOp, uint32_t(op)},
             {ge::RegBlendSrc, uint32_t(src)},
             {ge::RegBlendDst, uint32_t(dest)},
             {ge::RegBlendFixSrc, srcfix},
             {ge::RegBlendFixDst, destfix}},
            "sceGuBlendFunc");
}

// Without lighting, the material colour is what a vertex without a colour of its own takes.
void sceGuColor(unsigned int color) { setRegs({{ge::RegMaterialColor, color}}, "sceGuColor"); }
// This sets the same register as sceGuColor, so whichever of the two is called last takes effect.
void sceGuAmbientColor(unsigned int color) { setRegs({{ge::RegMaterialColor, color}}, "sceGuAmbientColor"); }
void sceGuAmbient(unsigned int color) { setRegs({{ge::RegAmbient, color}}, "sceGuAmbient"); }

void sceGuClearColor(unsigned int color) { setRegs({{ge::RegClearColor, color}}, "sceGuClearColor"); }
// Clear depth keeps its low 16 bits.
void sceGuClearDepth(unsigned int depth) { setRegs({{ge::RegClearDepth, depth & 0xFFFF}}, "sceGuClearDepth"); }
// Clear stencil keeps its low 8 bits.
void sceGuClearStencil(unsigned int stencil) { setRegs({{ge::RegClearStencil, stencil & 0xFF}}, "sceGuClearStencil"); }

void sceGuClear(int flags) {
    // The flags go as a single payload word. The clear values come from the clear registers set
    // before this call.
    if (uint32_t* out = beginCommand(ge::Op::Clear, 1, "sceGuClear")) out[0] = uint32_t(flags);
}

// maxmips and the third argument are not recorded. Any non-zero swizzle is recorded as 1.
void sceGuTexMode(int tpsm, int /*maxmips*/, int /*a2*/, int swizzle) {
    setRegs({{ge::RegTexPsm, uint32_t(tpsm)}, {ge::RegTexSwizzle, uint32_t(swizzle != 0)}}, "sceGuTexMode");
}

void sceGuTexImage(int mipmap, int width, int height, int tbw, const void* tbp) {
    // Other mipmap levels are dropped without a report or a register write.
    if (mipmap != 0) return; // only level 0 is sampled
    uint32_t lo, hi;
    // The address is split into two 32-bit register values, so a 64-bit pointer survives.
    ge::splitPointer(tbp, lo, hi);
    setRegs({{ge::RegTexWidth, uint32_t(width)},
             {ge::RegTexHeight, uint32_t(height)},
             {ge::RegTexBufWidth, uint32_t(tbw)},
             {ge::RegTexAddrLo, lo},
             {ge::RegTexAddrHi, hi}},
            "sceGuTexImage");
}

void sceGuTexFunc(int tfx, int tcc) {
    setRegs({{ge::RegTexFunc, uint32_t(tfx)}, {ge::RegTexTcc, uint32_t(tcc)}}, "sceGuTexFunc");
}
void sceGuTexEnvColor(unsigned int color) { setRegs({{ge::RegTexEnvColor, color}}, "sceGuTexEnvColor"); }
void sceGuTexFilter(int min, int mag) {
    setRegs({{ge::RegTexFilterMin, uint32_t(min)}, {ge::RegTexFilterMag, uint32_t(mag)}}, "sceGuTexFilter");
}
void sceGuTexWrap(int u, int v) {
    setRegs({{ge::RegTexWrapU, uint32_t(u)}, {ge::RegTexWrapV, uint32_t(v)}}, "sceGuTexWrap");
}
void sceGuTexScale(float u, float v) {
    // The floats are recorded as their bit patterns.
    setRegs({{ge::RegTexScaleU, floatBits(u)}, {ge::RegTexScaleV, floatBits(v)}}, "sceGuTexScale");
}
void sceGuTexOffset(float u, float v) {
    setRegs({{ge::RegTexOffsetU, floatBits(u)}, {ge::RegTexOffsetV, floatBits(v)}}, "sceGuTexOffset");
}
// Texture data is read when a list runs, never cached across lists: nothing to flush or wait for.
void sceGuTexFlush(void) {}
// Like sceGuTexFlush, this does nothing: lists run synchronously and read texture data as they
// run.
void sceGuTexSync(void) {}
