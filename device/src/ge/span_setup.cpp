// The span writer's set-up: the pipeline from the registers once per draw, the writer's two steps chosen once per
// primitive (for the state at hand and the vector level in effect), and a span cut into chunks through them. The
// stages themselves live in the span_*.cpp files beside this one (span_pixel.h lists them).
#include "span_depth_alpha.h"
#include "vector_level.h"

#include <cstring>

namespace ge {

void SpanWriter::operator()(const Pipeline& p, int y, int x0, int x1, const SpanStart& v) const {
    alignas(16) uint32_t fragments[kChunk];
    auto run = [&](const SpanStart& at, int x, int n) {
        const bool checkRange =
            p.depthRange && !insideRange && !insideDepthRange(p, at.z, at.z + at.dz * float(n - 1));
        const ShadedRange range = shade(p, n, at, fragments);
        if (range.first < range.end) output(p, y, x, range, at, fragments, checkRange);
    };
    if (x1 - x0 <= kChunk) { // the usual case: no copy of the start values
        run(v, x0, x1 - x0);
        return;
    }
    for (int x = x0; x < x1; x += kChunk) {
        const float skip = float(x - x0);
        SpanStart at = v;
        at.z = v.z + v.dz * skip;
        at.r = v.r + v.dr * skip, at.g = v.g + v.dg * skip, at.b = v.b + v.db * skip, at.a = v.a + v.da * skip;
        at.s = v.s + v.ds * skip, at.t = v.t + v.dt * skip, at.q = v.q + v.dq * skip;
        run(at, x, std::min(kChunk, x1 - x));
    }
}

SpanWriter chooseSpanWriter(const Pipeline& p, bool linear, bool smooth, bool perspective) {
    const bool vector = vectorLevel() != VectorLevel::Plain;
    SpanWriter w;
    const int tex = !p.textured ? NoTex : linear ? Linear : Nearest;
    w.shade = pickShade(tex, smooth, perspective, vector);
    const int blend = !p.blend ? NoBlend
                      : (p.blendOp == GU_ADD && p.blendSrc == GU_SRC_ALPHA && p.blendDst == GU_ONE_MINUS_SRC_ALPHA)
                          ? StandardBlend
                          : GeneralBlend;
    const bool depth = p.depthTest && p.target.depth;
    w.output = pickOutput(depth, blend, vector);
    if (vector && !p.textured && !smooth) w.flatRows = pickFlatRows(depth, blend);
    return w;
}

void setupPipeline(const EngineState& s, Pipeline& p) {
    p.texFunc = int(s.reg(RegTexFunc));
    p.texAlpha = s.reg(RegTexTcc) == GU_TCC_RGBA;
    p.envColor = s.reg(RegTexEnvColor);
    p.clampU = s.reg(RegTexWrapU) == GU_CLAMP;
    p.clampV = s.reg(RegTexWrapV) == GU_CLAMP;
    p.alphaTest = s.enabled(GU_ALPHA_TEST);
    if (p.alphaTest) {
        // The table only changes with the alpha function's registers: keep the last one.
        static thread_local uint32_t lastKey = ~0u;
        static thread_local uint8_t lastTable[256];
        static thread_local int lastFirstPass = -1;
        const int func = int(s.reg(RegAlphaFunc) & 0xFF);
        const int mask = int(s.reg(RegAlphaMask) & 0xFF), reference = int(s.reg(RegAlphaRef)) & mask;
        const uint32_t key = uint32_t(func) | uint32_t(mask) << 8 | uint32_t(reference) << 16;
        if (key != lastKey) {
            for (int a = 0; a < 256; ++a) lastTable[a] = compare(func, a & mask, reference) ? 1 : 0;
            int first = 0;
            while (first < 256 && !lastTable[first]) ++first;
            int a = first;
            while (a < 256 && lastTable[a]) ++a;
            lastFirstPass = a == 256 ? first : -1;
            lastKey = key;
        }
        std::memcpy(p.alphaPasses, lastTable, sizeof lastTable);
        p.alphaFirstPass = lastFirstPass;
    }
    p.clearTexelsFail = p.texAlpha && p.alphaTest && !p.alphaPasses[0] &&
                        (p.texFunc == GU_TFX_MODULATE || p.texFunc == GU_TFX_BLEND || p.texFunc == GU_TFX_ADD ||
                         p.texFunc == GU_TFX_REPLACE);
    p.depthTest = s.enabled(GU_DEPTH_TEST);
    p.depthWrite = p.depthTest && s.reg(RegDepthMask) == 0;
    p.depthFunc = int(s.reg(RegDepthFunc));
    const int near = int(s.reg(RegDepthNear)), far = int(s.reg(RegDepthFar));
    p.depthMin = std::min(near, far);
    p.depthMax = std::max(near, far);
    p.blend = s.enabled(GU_BLEND);
    p.blendOp = int(s.reg(RegBlendOp));
    p.blendSrc = int(s.reg(RegBlendSrc));
    p.blendDst = int(s.reg(RegBlendDst));
    p.blendFixSrc = s.reg(RegBlendFixSrc);
    p.blendFixDst = s.reg(RegBlendFixDst);
}

} // namespace ge
