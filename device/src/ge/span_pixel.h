// What the span writer's stages share: a pixel's colour packed and unpacked, the texture function, a fragment's
// depth and the compare functions, and the steps each stage's file hands to the set-up (span_setup.cpp). The stages:
// texel fetch and filtering (span_texels.cpp), shading (span_shade.cpp), depth and alpha tests (span_depth_alpha.h),
// blending (span_blend.h), output (span_output.cpp, span_flat_rows.cpp, span_textured_rect.cpp).
//
// Every step that uses vector instructions is a template over `Vector`: with it off, the same step goes one pixel at
// a time with plain code, which is what builds for other processors run and what the parity test holds the vector
// ways to.
#pragma once
#include "pipeline.h"
#include "pspgu.h"

#include <algorithm>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The stages' small helpers are inlined into their pixel loops whatever the optimiser would choose.
#define GE_INLINE inline __attribute__((always_inline))

namespace ge {

enum TexMode { NoTex = 0, Nearest = 1, Linear = 2 };
enum BlendKind { NoBlend = 0, StandardBlend = 1, GeneralBlend = 2 };
enum FuncKind { FuncModulate = 0, FuncBlend = 1, FuncOther = 2 };

constexpr int kChunk = 256; // pixels shaded at a time

GE_INLINE int clampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
GE_INLINE uint32_t pack(int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

struct Rgba {
    int r, g, b, a;
};

GE_INLINE Rgba unpack(uint32_t c) { return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255), int(c >> 24)}; }

// The flat colour of a span's start, rounded to bytes.
GE_INLINE Rgba startColour(const SpanStart& v) {
    return {clampByte(int(v.r + 0.5f)), clampByte(int(v.g + 0.5f)), clampByte(int(v.b + 0.5f)),
            clampByte(int(v.a + 0.5f))};
}

GE_INLINE int modulate(int fragment, int texel) { return (fragment + 1) * texel >> 8; }

GE_INLINE uint32_t textureFunction(const Pipeline& p, int func, Rgba f, uint32_t texel) {
    const int tr = int(texel & 255), tg = int((texel >> 8) & 255), tb = int((texel >> 16) & 255);
    const int ta = p.texAlpha ? int(texel >> 24) : 255;
    switch (func) {
    case GU_TFX_MODULATE:
        return pack(modulate(f.r, tr), modulate(f.g, tg), modulate(f.b, tb), modulate(f.a, ta));
    case GU_TFX_BLEND: {
        const int er = int(p.envColor & 255), eg = int((p.envColor >> 8) & 255), eb = int((p.envColor >> 16) & 255);
        auto mix = [](int frag, int tex, int env) { return ((255 - tex) * frag + tex * env + 255) >> 8; };
        return pack(mix(f.r, tr, er), mix(f.g, tg, eg), mix(f.b, tb, eb), modulate(f.a, ta));
    }
    case GU_TFX_DECAL:
        if (!p.texAlpha) return pack(tr, tg, tb, f.a);
        return pack(((255 - ta) * f.r + ta * tr + 255) >> 8, ((255 - ta) * f.g + ta * tg + 255) >> 8,
                    ((255 - ta) * f.b + ta * tb + 255) >> 8, f.a);
    case GU_TFX_REPLACE:
        return pack(tr, tg, tb, p.texAlpha ? ta : f.a);
    case GU_TFX_ADD:
        return pack(std::min(255, f.r + tr), std::min(255, f.g + tg), std::min(255, f.b + tb), modulate(f.a, ta));
    default:
        return pack(f.r, f.g, f.b, f.a);
    }
}

// A fragment's depth as the depth buffer holds it: 0 below 0 (and for what is not a number), 65535 from 65535 up,
// else rounded.
GE_INLINE int roundedDepth(float z) { return z > 0.0f ? (z < 65535.0f ? int(z + 0.5f) : 65535) : 0; }

GE_INLINE bool compare(int func, int value, int reference) {
    switch (func) {
    case GU_NEVER: return false;
    case GU_ALWAYS: return true;
    case GU_EQUAL: return value == reference;
    case GU_NOTEQUAL: return value != reference;
    case GU_LESS: return value < reference;
    case GU_LEQUAL: return value <= reference;
    case GU_GREATER: return value > reference;
    default: return value >= reference; // GU_GEQUAL
    }
}

// --- The steps each stage's file hands out; chooseSpanWriter picks among them once per primitive. Kept inside the
// library (hidden), so that calls between the stages' files are direct ones.
#define GE_STAGE __attribute__((visibility("hidden")))

// Texels of a span (Tex: Nearest or Linear) into out; the part that can show comes back (see ShadeStep).
template <int Tex, bool Perspective, bool Vector>
GE_STAGE ShadedRange fetchTexels(const Pipeline& p, int n, const SpanStart& v, uint32_t* out);

GE_STAGE ShadeStep pickShade(int tex, bool smooth, bool perspective, bool vector);
GE_STAGE OutputStep pickOutput(bool depth, int blend, bool vector);
// Null when there is no quicker way for the blend (the vector ways only).
GE_STAGE FlatRowsStep pickFlatRows(bool depth, int blend);

} // namespace ge
