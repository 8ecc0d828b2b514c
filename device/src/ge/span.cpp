// The span writer: one row of pixels of a triangle or sprite through the per-pixel rules of pipeline.h. It is a
// template over the choices that stay fixed for a whole draw, so the pixel loop carries no branch it does not need.
#include "pipeline.h"
#include "pspgu.h"

#include <algorithm>

namespace ge {

namespace {

enum TexMode { NoTex = 0, Nearest = 1, Linear = 2 };

inline int clampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// floor(x * 256) for |x| well inside the int range.
inline int floorFixed8(float x) {
    const float scaled = x * 256.0f;
    int i = int(scaled);
    return i - (scaled < float(i));
}

inline int wrap(int i, int size, bool clamp) {
    if (clamp) return i < 0 ? 0 : i >= size ? size - 1 : i;
    return i & (size - 1);
}

inline uint32_t lerpTexel(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

template <int Tex>
inline uint32_t sample(const Pipeline& p, float s, float t) {
    const TextureView& tv = p.texture;
    if (Tex == Nearest) {
        const int x = wrap(floorFixed8(s) >> 8, tv.width, p.clampU);
        const int y = wrap(floorFixed8(t) >> 8, tv.height, p.clampV);
        return tv.texels[size_t(y) * tv.width + x];
    }
    // Linear: sample points sit at texel centres, so a pixel centre that lands on one shows that texel exactly.
    const int fs = floorFixed8(s - 0.5f), ft = floorFixed8(t - 0.5f);
    const int x0 = wrap(fs >> 8, tv.width, p.clampU), x1 = wrap((fs >> 8) + 1, tv.width, p.clampU);
    const int y0 = wrap(ft >> 8, tv.height, p.clampV), y1 = wrap((ft >> 8) + 1, tv.height, p.clampV);
    const uint32_t* row0 = tv.texels + size_t(y0) * tv.width;
    const uint32_t* row1 = tv.texels + size_t(y1) * tv.width;
    const uint32_t fx = uint32_t(fs & 255), fy = uint32_t(ft & 255);
    return lerpTexel(lerpTexel(row0[x0], row0[x1], fx), lerpTexel(row1[x0], row1[x1], fx), fy);
}

struct Rgba {
    int r, g, b, a;
};

inline Rgba applyTexture(const Pipeline& p, Rgba f, uint32_t texel) {
    const int tr = int(texel & 255), tg = int((texel >> 8) & 255), tb = int((texel >> 16) & 255);
    const int ta = p.texAlpha ? int(texel >> 24) : 255;
    auto modulate = [](int frag, int tex) { return (frag + 1) * tex >> 8; };
    switch (p.texFunc) {
    case GU_TFX_MODULATE:
        return {modulate(f.r, tr), modulate(f.g, tg), modulate(f.b, tb), modulate(f.a, ta)};
    case GU_TFX_BLEND: {
        const int er = int(p.envColor & 255), eg = int((p.envColor >> 8) & 255), eb = int((p.envColor >> 16) & 255);
        auto mix = [](int frag, int tex, int env) { return ((255 - tex) * frag + tex * env + 255) >> 8; };
        return {mix(f.r, tr, er), mix(f.g, tg, eg), mix(f.b, tb, eb), modulate(f.a, ta)};
    }
    case GU_TFX_DECAL:
        if (!p.texAlpha) return {tr, tg, tb, f.a};
        return {((255 - ta) * f.r + ta * tr + 255) >> 8, ((255 - ta) * f.g + ta * tg + 255) >> 8,
                ((255 - ta) * f.b + ta * tb + 255) >> 8, f.a};
    case GU_TFX_REPLACE:
        return {tr, tg, tb, p.texAlpha ? ta : f.a};
    case GU_TFX_ADD:
        return {std::min(255, f.r + tr), std::min(255, f.g + tg), std::min(255, f.b + tb), modulate(f.a, ta)};
    default:
        return f;
    }
}

inline bool compare(int func, int value, int reference) {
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

// A blend factor for one channel (0..510) from its code; `forSource` picks the meaning of codes 0 and 1.
inline int blendFactor(int code, bool forSource, int channel, Rgba src, Rgba dst, uint32_t fix) {
    switch (code) {
    case 0: return forSource ? (&dst.r)[channel] : (&src.r)[channel];
    case 1: return 255 - (forSource ? (&dst.r)[channel] : (&src.r)[channel]);
    case GU_SRC_ALPHA: return src.a;
    case GU_ONE_MINUS_SRC_ALPHA: return 255 - src.a;
    case GU_DST_ALPHA: return dst.a;
    case GU_ONE_MINUS_DST_ALPHA: return 255 - dst.a;
    case GU_DOUBLE_SRC_ALPHA: return 2 * src.a;
    case GU_ONE_MINUS_DOUBLE_SRC_ALPHA: return std::max(0, 255 - 2 * src.a);
    case GU_DOUBLE_DST_ALPHA: return 2 * dst.a;
    case GU_ONE_MINUS_DOUBLE_DST_ALPHA: return std::max(0, 255 - 2 * dst.a);
    default: return int((fix >> (8 * channel)) & 255); // GU_FIX
    }
}

inline uint32_t blendPixel(const Pipeline& p, Rgba src, uint32_t d) {
    const Rgba dst{int(d & 255), int((d >> 8) & 255), int((d >> 16) & 255), int(d >> 24)};
    if (p.blendOp == GU_ADD && p.blendSrc == GU_SRC_ALPHA && p.blendDst == GU_ONE_MINUS_SRC_ALPHA) {
        const int fa = src.a, fd = 255 - src.a;
        const int r = (src.r * fa + dst.r * fd + 127) / 255;
        const int g = (src.g * fa + dst.g * fd + 127) / 255;
        const int b = (src.b * fa + dst.b * fd + 127) / 255;
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    }
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const int s = (&src.r)[c], dv = (&dst.r)[c];
        const int fs = blendFactor(p.blendSrc, true, c, src, dst, p.blendFixSrc);
        const int fd = blendFactor(p.blendDst, false, c, src, dst, p.blendFixDst);
        int v;
        switch (p.blendOp) {
        case GU_SUBTRACT: v = (s * fs - dv * fd) / 255; break;
        case GU_REVERSE_SUBTRACT: v = (dv * fd - s * fs) / 255; break;
        case GU_MIN: v = std::min(s, dv); break;
        case GU_MAX: v = std::max(s, dv); break;
        case GU_ABS: v = s > dv ? s - dv : dv - s; break;
        default: v = (s * fs + dv * fd + 127) / 255; break;
        }
        out[c] = clampByte(v);
    }
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16;
}

template <int Tex, bool Smooth, bool Perspective, bool Blend, bool Depth>
void writeSpan(const Pipeline& p, int y, int x0, int x1, const SpanStart& v) {
    uint32_t* color = p.target.color + size_t(y) * p.target.colorStride;
    uint16_t* depth = Depth ? p.target.depth + size_t(y) * p.target.depthStride : nullptr;
    const Rgba flat{clampByte(int(v.r + 0.5f)), clampByte(int(v.g + 0.5f)), clampByte(int(v.b + 0.5f)),
                    clampByte(int(v.a + 0.5f))};
    for (int x = x0; x < x1; ++x) {
        const float i = float(x - x0);
        Rgba f = flat;
        if (Smooth)
            f = {clampByte(int(v.r + v.dr * i + 0.5f)), clampByte(int(v.g + v.dg * i + 0.5f)),
                 clampByte(int(v.b + v.db * i + 0.5f)), clampByte(int(v.a + v.da * i + 0.5f))};
        if (Tex != NoTex) {
            float s = v.s + v.ds * i, t = v.t + v.dt * i;
            if (Perspective) {
                const float w = 1.0f / (v.q + v.dq * i);
                s *= w;
                t *= w;
            }
            f = applyTexture(p, f, sample<Tex>(p, s, t));
        }
        if (p.alphaTest && !compare(p.alphaFunc, f.a & int(p.alphaMask), int(p.alphaRef & p.alphaMask))) continue;
        if (Depth || p.depthRange) {
            const float zf = v.z + v.dz * i;
            const int z = zf <= 0.0f ? 0 : zf >= 65535.0f ? 65535 : int(zf + 0.5f);
            if (p.depthRange && (z < p.depthMin || z > p.depthMax)) continue;
            if (Depth) {
                if (!compare(p.depthFunc, z, depth[x])) continue;
                if (p.depthWrite) depth[x] = uint16_t(z);
            }
        }
        const uint32_t d = color[x];
        const uint32_t rgb = Blend ? blendPixel(p, f, d)
                                   : uint32_t(f.r) | uint32_t(f.g) << 8 | uint32_t(f.b) << 16;
        color[x] = (d & 0xFF000000u) | rgb;
    }
}

template <int Tex, bool Smooth, bool Perspective>
SpanWriter pickBlendDepth(bool blend, bool depth) {
    if (blend) return depth ? writeSpan<Tex, Smooth, Perspective, true, true> : writeSpan<Tex, Smooth, Perspective, true, false>;
    return depth ? writeSpan<Tex, Smooth, Perspective, false, true> : writeSpan<Tex, Smooth, Perspective, false, false>;
}

template <int Tex>
SpanWriter pickShading(bool smooth, bool perspective, bool blend, bool depth) {
    if (smooth)
        return perspective ? pickBlendDepth<Tex, true, true>(blend, depth) : pickBlendDepth<Tex, true, false>(blend, depth);
    return perspective ? pickBlendDepth<Tex, false, true>(blend, depth) : pickBlendDepth<Tex, false, false>(blend, depth);
}

} // namespace

SpanWriter chooseSpanWriter(const Pipeline& p, bool smooth, bool perspective) {
    const bool depth = p.depthTest && p.target.depth;
    if (!p.textured) return pickShading<NoTex>(smooth, false, p.blend, depth);
    if (p.linear) return pickShading<Linear>(smooth, perspective, p.blend, depth);
    return pickShading<Nearest>(smooth, perspective, p.blend, depth);
}

void setupPipeline(const EngineState& s, Pipeline& p) {
    p.texFunc = int(s.reg(RegTexFunc));
    p.texAlpha = s.reg(RegTexTcc) == GU_TCC_RGBA;
    p.envColor = s.reg(RegTexEnvColor);
    p.clampU = s.reg(RegTexWrapU) == GU_CLAMP;
    p.clampV = s.reg(RegTexWrapV) == GU_CLAMP;
    p.alphaTest = s.enabled(GU_ALPHA_TEST);
    p.alphaFunc = int(s.reg(RegAlphaFunc));
    p.alphaRef = s.reg(RegAlphaRef);
    p.alphaMask = s.reg(RegAlphaMask);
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
