// Everything one draw needs per pixel, worked out once per draw from the registers, and the span writer that runs
// the per-pixel rules: texture function, alpha test, depth test and write, blending, colour write.
//
// The rules, per channel in 0..255:
//   modulate   = (fragment + 1) * texel / 256
//   blend rgb  = ((255 - texel) * fragment + texel * environment + 255) / 256, alpha as modulate
//   decal rgb  = ((255 - texel alpha) * fragment + texel alpha * texel + 255) / 256 (RGBA), texel (RGB); alpha fragment
//   replace    = texel (alpha: texel with RGBA, fragment with RGB)
//   add rgb    = min(255, fragment + texel), alpha as modulate
//   with GU_TCC_RGB the texel's alpha is taken as 255, so alpha stays the fragment's.
//   alpha test: (alpha & mask) <function> (reference & mask); fails are dropped before the depth test and write.
//   depth: the fragment's depth (rounded) is compared with the stored one; it is written only while the depth test
//          is on and the depth mask is off. Transformed fragments outside the depth range are dropped.
//   blending: (source * srcFactor + destination * dstFactor) / 255 rounded, by channel, factors 0..255 (doubled
//          alpha factors up to 510), clamped to 0..255. The destination alpha is never changed by drawing.
#pragma once
#include "engine_state.h"
#include "texture.h"

#include <cstdint>

namespace ge {

struct Pipeline {
    Target target;

    bool textured = false;
    TextureView texture;
    bool clampU = false, clampV = false;
    int texFunc = 0;
    bool texAlpha = false; // GU_TCC_RGBA
    uint32_t envColor = 0;

    // A texel of alpha 0 gives a fragment that fails the alpha test (alpha-taking texture function, alpha 0 fails):
    // pixels that sample only such texels can be left out.
    bool clearTexelsFail = false;

    bool alphaTest = false;
    uint8_t alphaPasses[256] = {}; // by fragment alpha: 1 when the alpha test lets it through
    int alphaFirstPass = -1;       // when exactly the alphas from this one up pass (as with GU_GREATER): that alpha

    bool depthTest = false;
    bool depthWrite = false;
    int depthFunc = 1;
    bool depthRange = false; // drop fragments outside [depthMin, depthMax]
    int depthMin = 0, depthMax = 65535;

    bool blend = false;
    int blendOp = 0, blendSrc = 2, blendDst = 3;
    uint32_t blendFixSrc = 0, blendFixDst = 0;
};

// Screen-space values of one span's first pixel centre and their steps per pixel to the right.
struct SpanStart {
    float z, dz;
    float r, g, b, a, dr, dg, db, da; // colour, 0..255
    float s, t, q, ds, dt, dq;        // texture coordinates in texels times q, and q (1/w; 1 without perspective)
};

// A textured sprite shown 1:1 (one texel a pixel, texels [texX, texX + x1 - x0) x [texY, ...) inside the texture,
// no wrapping) in one piece, when the state allows the fast way (no depth, standard or no blending, modulate or
// blend); false when it does not, and nothing was drawn.
bool drawTexturedRect(const Pipeline& p, int x0, int x1, int y0, int y1, int texX, int texY, const SpanStart& colour);

// Sets everything but the target and texture view from the registers. Draws keep its result while the registers
// stay the same, the texture image's (RegTexPsm to RegTexAddrHi) aside: it must not read those.
void setupPipeline(const EngineState& s, Pipeline& p);

// The pixels first <= i < end of a span (counted from its start) that can show.
struct ShadedRange {
    int first, end;
};

// A span is written in two steps: `shade` works out the fragments' colours (texture and texture function
// included) into a buffer, `output` runs the tests and blending and writes the pixels. Each step is chosen once per
// primitive for the state at hand. `shade` hands back the part of the span that it shaded: the pixels outside it
// would fail the alpha test (their texels are all clear) and are not written.
using ShadeStep = ShadedRange (*)(const Pipeline& p, int count, const SpanStart& v, uint32_t* fragments);
// checkRange: drop fragments outside the depth range (off when the whole span is known to lie inside it).
using OutputStep = void (*)(const Pipeline& p, int y, int x0, ShadedRange range, const SpanStart& v,
                            const uint32_t* fragments, bool checkRange);

struct SpanWriter;

// One row of a primitive of one colour: pixels x0 <= x < x1 of row y (inside the clip rectangle), z the depth at
// x0's centre.
struct FlatRow {
    int y, x0, x1;
    float z;
};
// Both steps in one for many rows of one colour (untextured, flat shading); v holds the colour and the depth step.
// Writes what the span writer would write for each row.
using FlatRowsStep = void (*)(const Pipeline& p, const SpanWriter& w, const SpanStart& v, const FlatRow* rows,
                              int count);

struct SpanWriter {
    ShadeStep shade;
    OutputStep output;
    FlatRowsStep flatRows = nullptr; // when the primitive is of one colour and there is this quicker way for it
    // Set when every fragment of the primitive is known to lie inside the depth range: no span is checked.
    bool insideRange = false;
    // Writes pixels x0 <= x < x1 of row y (already inside the clip rectangle).
    void operator()(const Pipeline& p, int y, int x0, int x1, const SpanStart& v) const;
};

// linear: filter the texture; smooth: the colour changes along the span; perspective: q changes along the span.
SpanWriter chooseSpanWriter(const Pipeline& p, bool linear, bool smooth, bool perspective);

} // namespace ge
