// The span writer: one row of pixels of a triangle or sprite through the per-pixel rules of pipeline.h. Both steps
// are templates over the choices that stay fixed for a primitive, so their pixel loops carry no branch they do not
// need.
#include "pipeline.h"
#include "pspgu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ge {

namespace {

#define GE_INLINE inline __attribute__((always_inline))

enum TexMode { NoTex = 0, Nearest = 1, Linear = 2 };
enum BlendKind { NoBlend = 0, StandardBlend = 1, GeneralBlend = 2 };
enum FuncKind { FuncModulate = 0, FuncBlend = 1, FuncOther = 2 };

constexpr int kChunk = 256; // pixels shaded at a time

GE_INLINE int clampByte(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
GE_INLINE uint32_t pack(int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

// floor(x * 256); coordinates far outside any texture (or not numbers at all) count as 0, so the conversion is
// always defined.
GE_INLINE int floorFixed8(float x) {
    float scaled = x * 256.0f;
    if (!(scaled > -1.0e9f && scaled < 1.0e9f)) scaled = 0.0f;
    int i = int(scaled);
    return i - (scaled < float(i));
}

GE_INLINE int wrap(int i, int size, bool clamp) {
    if (clamp) return i < 0 ? 0 : i >= size ? size - 1 : i;
    return i & (size - 1);
}

// Bilinear in two steps with 8-bit weights: down (between the two rows), then across.
GE_INLINE uint32_t lerpTexel(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

template <int Tex>
GE_INLINE uint32_t sample(const Pipeline& p, float s, float t) {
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
    return lerpTexel(lerpTexel(row0[x0], row1[x0], fy), lerpTexel(row0[x1], row1[x1], fy), fx);
}

// --- Shading: texels, then the texture function with the fragment colour.

// x in 16.16 fixed point, rounded to nearest (|x| below 32768).
GE_INLINE int32_t toFixed16(float x) {
    double scaled = double(x) * 65536.0;
    if (!(scaled > -2.0e9 && scaled < 2.0e9)) scaled = 0.0;
    return int32_t(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

#ifdef __SSE2__
// Weights for one step of the filter: the first texel's (256 - f) in the low four lanes, f in the high four.
struct FilterWeights {
    __m128i byFraction[256];
    __m128i repeated[256]; // f in all eight lanes
    FilterWeights() {
        for (int f = 0; f < 256; ++f) {
            byFraction[f] = _mm_set_epi16(short(f), short(f), short(f), short(f), short(256 - f), short(256 - f),
                                          short(256 - f), short(256 - f));
            repeated[f] = _mm_set1_epi16(short(f));
        }
    }
};
#else
struct FilterWeights {}; // the plain filter needs no table
#endif
const FilterWeights& filterWeights() {
    static const FilterWeights w;
    return w;
}

#ifdef __SSE2__
// The down step of the filter for one pixel: its two texels of the top row towards those of the bottom row, eight
// 16-bit lanes. a * (256 - f) + b * f is worked out as a * 256 + (b - a) * f: the sum lies in 0..65280, so lanes
// that wrap on the way still end on it.
GE_INLINE __m128i filterDown(const uint64_t* top, const uint64_t* bottom, uint32_t fy, const FilterWeights& weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), weights.repeated[fy])), 8);
}
#endif

// One bilinear texel from the pairs of two rows with 8-bit weights: down (between the rows), then across.
GE_INLINE uint32_t filterPairs(const uint64_t* top, const uint64_t* bottom, uint32_t fx, uint32_t fy,
                               const FilterWeights& weights) {
#ifdef __SSE2__
    const __m128i across = _mm_mullo_epi16(filterDown(top, bottom, fy, weights), weights.byFraction[fx]);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    (void)weights;
    const uint64_t a = *top, b = *bottom;
    return lerpTexel(lerpTexel(uint32_t(a), uint32_t(b), fy), lerpTexel(uint32_t(a >> 32), uint32_t(b >> 32), fy), fx);
#endif
}

// Two bilinear texels at once, each as filterPairs makes it (the across step's two sums share one add); stored to
// out[0] and out[1].
GE_INLINE void filterTwo(const uint64_t* top0, const uint64_t* bottom0, uint32_t fx0, uint32_t fy0,
                         const uint64_t* top1, const uint64_t* bottom1, uint32_t fx1, uint32_t fy1,
                         const FilterWeights& weights, uint32_t* out) {
#ifdef __SSE2__
    const __m128i across0 = _mm_mullo_epi16(filterDown(top0, bottom0, fy0, weights), weights.byFraction[fx0]);
    const __m128i across1 = _mm_mullo_epi16(filterDown(top1, bottom1, fy1, weights), weights.byFraction[fx1]);
    const __m128i sum =
        _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(across0, across1), _mm_unpackhi_epi64(across0, across1)), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
#else
    out[0] = filterPairs(top0, bottom0, fx0, fy0, weights);
    out[1] = filterPairs(top1, bottom1, fx1, fy1, weights);
#endif
}

// Four equal texels filter to themselves.
GE_INLINE bool uniformPairs(const uint64_t* top, const uint64_t* bottom) {
    return *top == *bottom && uint32_t(*top) == uint32_t(*top >> 32);
}

GE_INLINE int64_t floorDivide(int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); } // d > 0

// within's work once an end of the range lies outside [lo, hi).
ShadedRange withinByDivision(ShadedRange range, int64_t a, int64_t d, int64_t lo, int64_t hi) {
    if (d < 0) { // the same with everything negated: -a - d * i in [1 - hi, 1 - lo)
        const int64_t negatedLo = 1 - hi;
        hi = 1 - lo;
        lo = negatedLo;
        a = -a;
        d = -d;
    }
    if (d == 0) return {range.first, range.first}; // the ends were outside
    // a + d * i grows with i: only an end that lies outside moves.
    if (a + d * range.first < lo) range.first = int(std::max<int64_t>(range.first, -floorDivide(a - lo, d)));
    if (a + d * (range.end - 1) >= hi) range.end = int(std::min<int64_t>(range.end, floorDivide(hi - 1 - a, d) + 1));
    if (range.end < range.first) range.end = range.first;
    return range;
}

// The part of range whose i puts a + d * i in [lo, hi).
GE_INLINE ShadedRange within(ShadedRange range, int64_t a, int64_t d, int64_t lo, int64_t hi) {
    if (range.first >= range.end) return range;
    // Both ends inside: so is everything between, without a division.
    const int64_t atFirst = a + d * range.first, atLast = a + d * (range.end - 1);
    if (atFirst >= lo && atFirst < hi && atLast >= lo && atLast < hi) return range;
    return withinByDivision(range, a, d, lo, hi);
}

// The texture's tables as texture.h hands them out, without the call once this draw has asked for them.
GE_INLINE const uint32_t* texelsOf(const TextureView& tv) { return tv.texels ? tv.texels : convertedTexels(tv); }
GE_INLINE const uint64_t* pairsOf(const TextureView& tv) { return tv.pairs ? tv.pairs : texelPairs(tv); }
GE_INLINE const TexelBounds& boundsOf(const TextureView& tv) { return tv.bounds ? *tv.bounds : visibleTexels(tv); }

// Bilinear sampling along a span with constant steps, in 16.16 fixed point: no float work per pixel. Each row's
// two texels come from the texture's pair table in one load.
ShadedRange fetchLinearAffine(const Pipeline& p, int n, const SpanStart& v, uint32_t* out) {
    const TextureView& tv = p.texture;
    // The half-texel shift puts sample points on texel centres.
    int32_t s = toFixed16(v.s) - 32768, t = toFixed16(v.t) - 32768;
    const int32_t ds = toFixed16(v.ds), dt = toFixed16(v.dt);
    const int w = tv.width, h = tv.height;
    const bool clampU = p.clampU, clampV = p.clampV;
    const uint64_t* pairs = pairsOf(tv) + 1; // index -1 is the first entry
    const int stride = w + 1;
    const FilterWeights& weights = filterWeights();

    // The pair table holds columns -1 .. w - 1 and rows -1 .. h with the wrap applied: a span whose ends both lie
    // there (as a texture drawn once across a primitive's face does) reads it without wrapping anything.
    const int64_t sEnd = int64_t(s) + int64_t(ds) * (n - 1), tEnd = int64_t(t) + int64_t(dt) * (n - 1);
    auto inTable = [](int64_t fixed, int size) { return fixed >= -65536 && fixed < int64_t(size) << 16; };
    if (inTable(s, w) && inTable(sEnd, w) && inTable(t, h) && inTable(tEnd, h)) {
        ShadedRange range{0, n};
        if (p.clearTexelsFail) {
            // Only a pixel whose four texels reach the rectangle of visible texels can show. When that rectangle
            // keeps off the texture's border, the wrapped neighbours of the first and last columns (and rows) lie
            // outside it, so the pixels that can show are those whose first column runs from the one before the
            // rectangle to its last, and likewise for rows.
            const TexelBounds& b = boundsOf(tv);
            if (b.x0 > b.x1) return {0, 0};
            if (b.x0 >= 1 && b.x1 <= w - 2)
                range = within(range, s, ds, int64_t(b.x0 - 1) << 16, int64_t(b.x1 + 1) << 16);
            if (b.y0 >= 1 && b.y1 <= h - 2)
                range = within(range, t, dt, int64_t(b.y0 - 1) << 16, int64_t(b.y1 + 1) << 16);
            s += ds * range.first;
            t += dt * range.first;
        }
        int i = range.first;
        for (; i + 2 <= range.end; i += 2, s += 2 * ds, t += 2 * dt) {
            const uint64_t* top0 = pairs + (t >> 16) * stride + (s >> 16);
            const int32_t s1 = s + ds, t1 = t + dt;
            const uint64_t* top1 = pairs + (t1 >> 16) * stride + (s1 >> 16);
            filterTwo(top0, top0 + stride, uint32_t(s >> 8) & 255, uint32_t(t >> 8) & 255, top1, top1 + stride,
                      uint32_t(s1 >> 8) & 255, uint32_t(t1 >> 8) & 255, weights, out + i);
        }
        for (; i < range.end; ++i, s += ds, t += dt) {
            const uint64_t* top = pairs + (t >> 16) * stride + (s >> 16);
            const uint64_t* bottom = top + stride;
            out[i] = uniformPairs(top, bottom)
                         ? uint32_t(*top)
                         : filterPairs(top, bottom, uint32_t(s >> 8) & 255, uint32_t(t >> 8) & 255, weights);
        }
        return range;
    }
    for (int i = 0; i < n; ++i, s += ds, t += dt) {
        const int xi = s >> 16, yi = t >> 16;
        const uint32_t fx = uint32_t(s >> 8) & 255, fy = uint32_t(t >> 8) & 255;
        const int x = clampU ? (xi < -1 ? -1 : xi >= w ? w - 1 : xi) : (xi & (w - 1));
        const int y0 = wrap(yi, h, clampV), y1 = wrap(yi + 1, h, clampV);
        const uint64_t* top = pairs + size_t(y0) * stride + x;
        const uint64_t* bottom = pairs + size_t(y1) * stride + x;
        out[i] = uniformPairs(top, bottom) ? uint32_t(*top) : filterPairs(top, bottom, fx, fy, weights);
    }
    return {0, n};
}

template <int Tex, bool Perspective>
ShadedRange fetchTexels(const Pipeline& p, int n, const SpanStart& v, uint32_t* out) {
    const TextureView& tv = p.texture;
    texelsOf(tv);
    if (Tex == Nearest && !Perspective && v.dt == 0.0f) {
        // One texel row for the whole span (sprites): walk along it.
        const uint32_t* row = tv.texels + size_t(wrap(floorFixed8(v.t) >> 8, tv.height, p.clampV)) * tv.width;
        const int first = floorFixed8(v.s) >> 8;
        if (v.ds == 1.0f && first >= 0 && first + n <= tv.width) {
            // Spans here are short (a glyph is 16 pixels): a plain loop beats a call to memcpy.
            const uint32_t* from = row + first;
            for (int i = 0; i < n; ++i) out[i] = from[i];
            return {0, n};
        }
        for (int i = 0; i < n; ++i) out[i] = row[wrap(floorFixed8(v.s + v.ds * float(i)) >> 8, tv.width, p.clampU)];
        return {0, n};
    }
    if (Tex == Linear && !Perspective && std::fabs(v.s) < 30000.0f && std::fabs(v.t) < 30000.0f &&
        std::fabs(v.s + v.ds * float(n)) < 30000.0f && std::fabs(v.t + v.dt * float(n)) < 30000.0f)
        return fetchLinearAffine(p, n, v, out);
    for (int i = 0; i < n; ++i) {
        const float fi = float(i);
        float s = v.s + v.ds * fi, t = v.t + v.dt * fi;
        if (Perspective) {
            const float w = 1.0f / (v.q + v.dq * fi);
            s *= w;
            t *= w;
        }
        out[i] = sample<Tex>(p, s, t);
    }
    return {0, n};
}

struct Rgba {
    int r, g, b, a;
};

template <bool Smooth>
GE_INLINE Rgba fragmentColour(const SpanStart& v, const Rgba& flat, int i) {
    if (!Smooth) return flat;
    const float fi = float(i);
    return {clampByte(int(v.r + v.dr * fi + 0.5f)), clampByte(int(v.g + v.dg * fi + 0.5f)),
            clampByte(int(v.b + v.db * fi + 0.5f)), clampByte(int(v.a + v.da * fi + 0.5f))};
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

// Modulate and blend with one fragment colour are both ((255 - texel) * F + texel * E + C) >> 8 per channel, with
// constants F, E, C per channel: modulate F = 0, E = fragment + 1, C = 0; blend (rgb) F = fragment,
// E = environment, C = 255. Every term stays below 65536, so 16-bit lanes hold it: four texels at a time.
void combineFlat(const int (&F)[4], const int (&E)[4], const int (&C)[4], bool opaqueTexels, int n, uint32_t* io) {
    int i = 0;
#ifdef __SSE2__
    const __m128i fv = _mm_set_epi16(short(F[3]), short(F[2]), short(F[1]), short(F[0]), short(F[3]), short(F[2]),
                                     short(F[1]), short(F[0]));
    const __m128i ev = _mm_set_epi16(short(E[3]), short(E[2]), short(E[1]), short(E[0]), short(E[3]), short(E[2]),
                                     short(E[1]), short(E[0]));
    const __m128i cv = _mm_set_epi16(short(C[3]), short(C[2]), short(C[1]), short(C[0]), short(C[3]), short(C[2]),
                                     short(C[1]), short(C[0]));
    const __m128i k255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(opaqueTexels ? int(0xFF000000u) : 0);
    for (; i + 4 <= n; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(io + i);
        const __m128i t = _mm_or_si128(_mm_loadu_si128(at), alpha);
        __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
        lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, lo), fv), _mm_mullo_epi16(lo, ev)), cv), 8);
        hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, hi), fv), _mm_mullo_epi16(hi, ev)), cv), 8);
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t t = io[i] | (opaqueTexels ? 0xFF000000u : 0u);
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
            const int tc = int((t >> (8 * c)) & 255);
            out |= uint32_t(((255 - tc) * F[c] + tc * E[c] + C[c]) >> 8) << (8 * c);
        }
        io[i] = out;
    }
}

template <int Func, bool Smooth>
void combine(const Pipeline& p, ShadedRange range, const SpanStart& v, uint32_t* io) {
    const Rgba flat{clampByte(int(v.r + 0.5f)), clampByte(int(v.g + 0.5f)), clampByte(int(v.b + 0.5f)),
                    clampByte(int(v.a + 0.5f))};
    if (Func == FuncModulate && !Smooth && flat.r == 255 && flat.g == 255 && flat.b == 255 && flat.a == 255) {
        if (!p.texAlpha)
            for (int i = range.first; i < range.end; ++i) io[i] |= 0xFF000000u;
        return; // modulating with white leaves the texel as it is
    }
    if (!Smooth && Func != FuncOther) {
        const int frag[4] = {flat.r, flat.g, flat.b, flat.a};
        int F[4], E[4], C[4];
        for (int c = 0; c < 4; ++c) {
            const bool mix = Func == FuncBlend && c < 3;
            F[c] = mix ? frag[c] : 0;
            E[c] = mix ? int((p.envColor >> (8 * c)) & 255) : frag[c] + 1;
            C[c] = mix ? 255 : 0;
        }
        combineFlat(F, E, C, !p.texAlpha, range.end - range.first, io + range.first);
        return;
    }
    const int func = Func == FuncModulate ? GU_TFX_MODULATE : Func == FuncBlend ? GU_TFX_BLEND : p.texFunc;
    for (int i = range.first; i < range.end; ++i)
        io[i] = textureFunction(p, func, fragmentColour<Smooth>(v, flat, i), io[i]);
}

template <int Tex, bool Smooth, bool Perspective>
ShadedRange shade(const Pipeline& p, int n, const SpanStart& v, uint32_t* out) {
    if (Tex == NoTex) {
        const Rgba flat{clampByte(int(v.r + 0.5f)), clampByte(int(v.g + 0.5f)), clampByte(int(v.b + 0.5f)),
                        clampByte(int(v.a + 0.5f))};
        if (!Smooth) {
            std::fill(out, out + n, pack(flat.r, flat.g, flat.b, flat.a));
            return {0, n};
        }
        for (int i = 0; i < n; ++i) {
            const Rgba f = fragmentColour<true>(v, flat, i);
            out[i] = pack(f.r, f.g, f.b, f.a);
        }
        return {0, n};
    }
    const ShadedRange range = fetchTexels<Tex, Perspective>(p, n, v, out);
    switch (p.texFunc) {
    case GU_TFX_MODULATE: combine<FuncModulate, Smooth>(p, range, v, out); break;
    case GU_TFX_BLEND: combine<FuncBlend, Smooth>(p, range, v, out); break;
    default: combine<FuncOther, Smooth>(p, range, v, out); break;
    }
    return range;
}

// --- Output: alpha test, depth, blending, colour write.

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

GE_INLINE Rgba unpack(uint32_t c) { return {int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255), int(c >> 24)}; }

// A blend factor for one channel (0..510) from its code; `forSource` picks the meaning of codes 0 and 1.
GE_INLINE int blendFactor(int code, bool forSource, int channel, Rgba src, Rgba dst, uint32_t fix) {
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

// (s * a + d * (255 - a)) / 255 rounded, two channels at once in 16-bit lanes: exact for every input.
GE_INLINE uint32_t standardBlend(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, na = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * na + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * na + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8);
}

GE_INLINE uint32_t generalBlend(const Pipeline& p, uint32_t s, uint32_t d) {
    const Rgba src = unpack(s), dst = unpack(d);
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const int sv = (&src.r)[c], dv = (&dst.r)[c];
        const int fs = blendFactor(p.blendSrc, true, c, src, dst, p.blendFixSrc);
        const int fd = blendFactor(p.blendDst, false, c, src, dst, p.blendFixDst);
        int v;
        switch (p.blendOp) {
        case GU_SUBTRACT: v = (sv * fs - dv * fd + 127) / 255; break;
        case GU_REVERSE_SUBTRACT: v = (dv * fd - sv * fs + 127) / 255; break;
        case GU_MIN: v = std::min(sv, dv); break;
        case GU_MAX: v = std::max(sv, dv); break;
        case GU_ABS: v = sv > dv ? sv - dv : dv - sv; break;
        default: v = (sv * fs + dv * fd + 127) / 255; break;
        }
        out[c] = clampByte(v);
    }
    return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16;
}

#ifdef __SSE2__
// The standard blend of four pixels at once, the exact rounding of standardBlend; destination alpha kept.
GE_INLINE __m128i standardBlend4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi16(255), k128 = _mm_set1_epi16(128);
    auto half = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(k255, a))),
                                  k128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    return _mm_or_si128(_mm_and_si128(d, alphaMask), _mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi)));
}

struct LaneMasks {
    __m128i byBits[16];
    LaneMasks() {
        for (int m = 0; m < 16; ++m)
            byBits[m] = _mm_set_epi32(m & 8 ? -1 : 0, m & 4 ? -1 : 0, m & 2 ? -1 : 0, m & 1 ? -1 : 0);
    }
};
const LaneMasks& laneMasks() {
    static const LaneMasks m;
    return m;
}

// Which of four fragments pass the alpha test, one bit each: one compare when the test lets the alphas from one
// value up through, else the table.
GE_INLINE int alphaLanes(const Pipeline& p, const uint32_t* frag) {
    if (!p.alphaTest) return 15;
    if (p.alphaFirstPass >= 0) {
        const __m128i alpha = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(frag)), 24);
        return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(alpha, _mm_set1_epi32(p.alphaFirstPass - 1))));
    }
    return p.alphaPasses[frag[0] >> 24] | p.alphaPasses[frag[1] >> 24] << 1 | p.alphaPasses[frag[2] >> 24] << 2 |
           p.alphaPasses[frag[3] >> 24] << 3;
}

// Writes four fragments over four pixels, blended or not, in the lanes keep selects; the others keep their colour.
template <int Blend>
GE_INLINE void writeFour(uint32_t* color, const uint32_t* frag, __m128i keep) {
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    __m128i* at = reinterpret_cast<__m128i*>(color);
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frag));
    const __m128i d = _mm_loadu_si128(at);
    const __m128i out = Blend == StandardBlend
                            ? standardBlend4(f, d)
                            : _mm_or_si128(_mm_and_si128(d, alphaMask), _mm_andnot_si128(alphaMask, f));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, d)));
}

// Without a depth buffer to test, four pixels go at a time: the alpha test picks the lanes that are written.
template <int Blend>
int outputFour(const Pipeline& p, uint32_t* color, int first, int n, const uint32_t* frag) {
    const LaneMasks& masks = laneMasks();
    int i = first;
    for (; i + 4 <= n; i += 4) {
        const int pass = alphaLanes(p, frag + i);
        if (!pass) continue;
        writeFour<Blend>(color + i, frag + i, masks.byBits[pass]);
    }
    return i;
}

// The depth function as three lane selections: which of "nearer", "equal" and "farther" (fragment against stored
// depth: less, equal, greater) pass.
struct DepthSelect {
    __m128i less, equal, greater;
};

DepthSelect depthSelect(int func) {
    bool less = false, equal = false, greater = false;
    switch (func) {
    case GU_NEVER: break;
    case GU_ALWAYS: less = equal = greater = true; break;
    case GU_EQUAL: equal = true; break;
    case GU_NOTEQUAL: less = greater = true; break;
    case GU_LESS: less = true; break;
    case GU_LEQUAL: less = equal = true; break;
    case GU_GREATER: greater = true; break;
    default: greater = equal = true; break; // GU_GEQUAL
    }
    auto lanes = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
    return {lanes(less), lanes(equal), lanes(greater)};
}

// Four pixels' depths, rounded as roundedDepth rounds them, and which of them pass the depth test against the
// stored ones.
struct DepthFour {
    __m128i z, old; // old: the stored depths, four 16-bit values in the low half
    int pass;
};
GE_INLINE DepthFour depthFour(const DepthSelect& select, __m128 zf, const uint16_t* depth) {
    const __m128i inside = _mm_castps_si128(_mm_cmplt_ps(zf, _mm_set1_ps(65535.0f)));
    __m128i z = _mm_or_si128(_mm_and_si128(inside, _mm_cvttps_epi32(_mm_add_ps(zf, _mm_set1_ps(0.5f)))),
                             _mm_andnot_si128(inside, _mm_set1_epi32(65535)));
    z = _mm_and_si128(z, _mm_castps_si128(_mm_cmpgt_ps(zf, _mm_setzero_ps())));
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(depth));
    const __m128i stored = _mm_unpacklo_epi16(old, _mm_setzero_si128());
    const __m128i passes =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmplt_epi32(z, stored), select.less),
                                  _mm_and_si128(_mm_cmpeq_epi32(z, stored), select.equal)),
                     _mm_and_si128(_mm_cmpgt_epi32(z, stored), select.greater));
    return {z, old, _mm_movemask_ps(_mm_castsi128_ps(passes))};
}

// Writes the depths of the lanes keep selects; the others keep theirs.
GE_INLINE void writeDepthFour(uint16_t* depth, const DepthFour& d, __m128i keep) {
    // To 16 bits through the signed pack: shifted down by 32768 there and back.
    const __m128i shifted = _mm_sub_epi32(d.z, _mm_set1_epi32(32768));
    const __m128i packed = _mm_xor_si128(_mm_packs_epi32(shifted, shifted), _mm_set1_epi16(short(0x8000)));
    const __m128i keep16 = _mm_packs_epi32(keep, keep);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(depth),
                     _mm_or_si128(_mm_and_si128(keep16, packed), _mm_andnot_si128(keep16, d.old)));
}

// With a depth buffer (and no depth range to check), four pixels go at a time too: the alpha test and the depth
// test pick the lanes whose depth and colour are written.
template <int Blend>
int outputDepthFour(const Pipeline& p, uint32_t* color, uint16_t* depth, int first, int n, const SpanStart& v,
                    const uint32_t* frag) {
    const LaneMasks& masks = laneMasks();
    const DepthSelect select = depthSelect(p.depthFunc);
    const __m128 z0 = _mm_set1_ps(v.z), dz = _mm_set1_ps(v.dz), four = _mm_set1_ps(4.0f);
    __m128 index = _mm_set_ps(float(first + 3), float(first + 2), float(first + 1), float(first));
    int i = first;
    for (; i + 4 <= n; i += 4, index = _mm_add_ps(index, four)) {
        int pass = alphaLanes(p, frag + i);
        if (!pass) continue;
        const DepthFour d = depthFour(select, _mm_add_ps(z0, _mm_mul_ps(dz, index)), depth + i);
        pass &= d.pass;
        if (!pass) continue;
        const __m128i keep = masks.byBits[pass];
        if (p.depthWrite) writeDepthFour(depth + i, d, keep);
        writeFour<Blend>(color + i, frag + i, keep);
    }
    return i;
}
#endif

template <bool Depth, int Blend>
void output(const Pipeline& p, int y, int x0, ShadedRange range, const SpanStart& v, const uint32_t* frag,
            bool checkRange) {
    uint32_t* color = p.target.color + size_t(y) * p.target.colorStride + x0;
    uint16_t* depth = Depth ? p.target.depth + size_t(y) * p.target.depthStride + x0 : nullptr;
    const bool alphaTest = p.alphaTest, depthRange = checkRange, depthWrite = p.depthWrite;
    const int n = range.end;
    int first = range.first;
#ifdef __SSE2__
    if (!depthRange && Blend != GeneralBlend)
        first = Depth ? outputDepthFour<Blend>(p, color, depth, first, n, v, frag)
                      : outputFour<Blend>(p, color, first, n, frag);
#endif
    for (int i = first; i < n; ++i) {
        const uint32_t f = frag[i];
        if (alphaTest && !p.alphaPasses[f >> 24]) continue;
        if (Depth || depthRange) {
            const int z = roundedDepth(v.z + v.dz * float(i));
            if (depthRange && (z < p.depthMin || z > p.depthMax)) continue;
            if (Depth) {
                if (!compare(p.depthFunc, z, depth[i])) continue;
                if (depthWrite) depth[i] = uint16_t(z);
            }
        }
        const uint32_t d = color[i];
        uint32_t rgb;
        if (Blend == StandardBlend)
            rgb = standardBlend(f, d);
        else if (Blend == GeneralBlend)
            rgb = generalBlend(p, f, d);
        else
            rgb = f & 0x00FFFFFFu;
        color[i] = (d & 0xFF000000u) | rgb;
    }
}

// Depth is linear along a span: when both ends lie inside the depth range, every pixel between does.
bool insideDepthRange(const Pipeline& p, float z0, float z1) {
    const int a = roundedDepth(z0), b = roundedDepth(z1);
    return a >= p.depthMin && a <= p.depthMax && b >= p.depthMin && b <= p.depthMax;
}

#ifdef __SSE2__
// Rows of one colour (untextured and flat): the colour, the alpha test and the blend's source terms are worked out
// once for all of them, then four pixels go at a time. A row's last group may reach past its end while it stays
// inside the clip rectangle: its extra lanes are masked off, so those pixels are read and written back unchanged.
// Rows are cut into chunks as SpanWriter cuts them, so every depth is the one the other steps would work out.
template <bool Depth, int Blend>
void outputFlatRows(const Pipeline& p, const SpanWriter& w, const SpanStart& v, const FlatRow* rows, int count) {
    const uint32_t f = pack(clampByte(int(v.r + 0.5f)), clampByte(int(v.g + 0.5f)), clampByte(int(v.b + 0.5f)),
                            clampByte(int(v.a + 0.5f)));
    if (p.alphaTest && !p.alphaPasses[f >> 24]) return;
    const LaneMasks& masks = laneMasks();
    const __m128i zero = _mm_setzero_si128(), alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i source = _mm_andnot_si128(alphaMask, _mm_set1_epi32(int(f)));
    // The standard blend as in standardBlend4: source * alpha + 128 is the same for every pixel.
    const int alpha = int(f >> 24);
    const __m128i sourceTerm = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(int(f)), zero), _mm_set1_epi16(short(alpha))),
        _mm_set1_epi16(128));
    const __m128i destinationFactor = _mm_set1_epi16(short(255 - alpha));
    auto blendHalf = [&](__m128i d16) {
        const __m128i x = _mm_add_epi16(sourceTerm, _mm_mullo_epi16(d16, destinationFactor));
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const DepthSelect select = depthSelect(Depth ? p.depthFunc : GU_ALWAYS);
    const __m128 dz = _mm_set1_ps(v.dz), four = _mm_set1_ps(4.0f), firstFour = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    const bool depthWrite = p.depthWrite;

    auto span = [&](int y, int x0, int n, float z) {
        uint32_t* color = p.target.color + size_t(y) * p.target.colorStride + x0;
        uint16_t* depth = Depth ? p.target.depth + size_t(y) * p.target.depthStride + x0 : nullptr;
        const int reach = p.target.clip.x1 - x0; // pixels from the span's start inside the clip rectangle
        const __m128 z0 = _mm_set1_ps(z);
        __m128 index = firstFour;
        int i = 0;
        for (; i < n; i += 4, index = _mm_add_ps(index, four)) {
            int pass = 15;
            if (n - i < 4) {
                if (i + 4 > reach) break;
                pass = (1 << (n - i)) - 1;
            }
            if (Depth) {
                const DepthFour d = depthFour(select, _mm_add_ps(z0, _mm_mul_ps(dz, index)), depth + i);
                pass &= d.pass;
                if (!pass) continue;
                if (depthWrite) writeDepthFour(depth + i, d, masks.byBits[pass]);
            }
            __m128i* at = reinterpret_cast<__m128i*>(color + i);
            const __m128i d = _mm_loadu_si128(at);
            __m128i out = source;
            if (Blend == StandardBlend)
                out = _mm_andnot_si128(alphaMask, _mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(d, zero)),
                                                                   blendHalf(_mm_unpackhi_epi8(d, zero))));
            out = _mm_or_si128(out, _mm_and_si128(d, alphaMask));
            const __m128i keep = masks.byBits[pass];
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, d)));
        }
        for (; i < n; ++i) { // the last pixels before the clip rectangle's right edge
            if (Depth) {
                const int zi = roundedDepth(z + v.dz * float(i));
                if (!compare(p.depthFunc, zi, depth[i])) continue;
                if (depthWrite) depth[i] = uint16_t(zi);
            }
            const uint32_t d = color[i];
            color[i] = (d & 0xFF000000u) | (Blend == StandardBlend ? standardBlend(f, d) : f & 0x00FFFFFFu);
        }
    };
    // A chunk whose depths may leave the depth range goes the general way, which drops those fragments.
    auto chunk = [&](int y, int x0, int n, float z) {
        if (p.depthRange && !w.insideRange && !insideDepthRange(p, z, z + v.dz * float(n - 1))) {
            SpanStart at = v;
            at.z = z;
            w(p, y, x0, x0 + n, at);
            return;
        }
        span(y, x0, n, z);
    };
    for (int r = 0; r < count; ++r) {
        const FlatRow& row = rows[r];
        if (row.x1 - row.x0 <= kChunk) {
            chunk(row.y, row.x0, row.x1 - row.x0, row.z);
            continue;
        }
        for (int x = row.x0; x < row.x1; x += kChunk)
            chunk(row.y, x, std::min(kChunk, row.x1 - x), row.z + v.dz * float(x - row.x0));
    }
}

template <bool Depth>
FlatRowsStep pickFlatRows(int blend) {
    switch (blend) {
    case StandardBlend: return outputFlatRows<Depth, StandardBlend>;
    case NoBlend: return outputFlatRows<Depth, NoBlend>;
    default: return nullptr;
    }
}
#endif

template <int Tex, bool Smooth>
ShadeStep pickShade(bool perspective) {
    return perspective ? shade<Tex, Smooth, true> : shade<Tex, Smooth, false>;
}

template <bool Depth>
OutputStep pickOutput(int blend) {
    switch (blend) {
    case StandardBlend: return output<Depth, StandardBlend>;
    case GeneralBlend: return output<Depth, GeneralBlend>;
    default: return output<Depth, NoBlend>;
    }
}

} // namespace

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
    SpanWriter w;
    const int tex = !p.textured ? NoTex : linear ? Linear : Nearest;
    switch (tex) {
    case Nearest: w.shade = smooth ? pickShade<Nearest, true>(perspective) : pickShade<Nearest, false>(perspective); break;
    case Linear: w.shade = smooth ? pickShade<Linear, true>(perspective) : pickShade<Linear, false>(perspective); break;
    default: w.shade = smooth ? pickShade<NoTex, true>(false) : pickShade<NoTex, false>(false); break;
    }
    const int blend = !p.blend ? NoBlend
                      : (p.blendOp == GU_ADD && p.blendSrc == GU_SRC_ALPHA && p.blendDst == GU_ONE_MINUS_SRC_ALPHA)
                          ? StandardBlend
                          : GeneralBlend;
    const bool depth = p.depthTest && p.target.depth;
    w.output = depth ? pickOutput<true>(blend) : pickOutput<false>(blend);
#ifdef __SSE2__
    if (!p.textured && !smooth) w.flatRows = depth ? pickFlatRows<true>(blend) : pickFlatRows<false>(blend);
#endif
    return w;
}

bool drawTexturedRect(const Pipeline& p, int x0, int x1, int y0, int y1, int texX, int texY, const SpanStart& colour) {
#ifdef __SSE2__
    const TextureView& tv = p.texture;
    const bool depth = p.depthTest && p.target.depth;
    const bool standard = p.blend && p.blendOp == GU_ADD && p.blendSrc == GU_SRC_ALPHA &&
                          p.blendDst == GU_ONE_MINUS_SRC_ALPHA;
    if (depth || p.depthRange || (p.blend && !standard) ||
        (p.texFunc != GU_TFX_MODULATE && p.texFunc != GU_TFX_BLEND) || texX < 0 || texY < 0 ||
        texX + (x1 - x0) > tv.width || texY + (y1 - y0) > tv.height)
        return false;
    // The texture function's constants, as combineFlat takes them.
    const int frag[4] = {clampByte(int(colour.r + 0.5f)), clampByte(int(colour.g + 0.5f)),
                         clampByte(int(colour.b + 0.5f)), clampByte(int(colour.a + 0.5f))};
    short F[4], E[4], C[4];
    for (int c = 0; c < 4; ++c) {
        const bool mix = p.texFunc == GU_TFX_BLEND && c < 3;
        F[c] = short(mix ? frag[c] : 0);
        E[c] = short(mix ? int((p.envColor >> (8 * c)) & 255) : frag[c] + 1);
        C[c] = short(mix ? 255 : 0);
    }
    const __m128i fv = _mm_set_epi16(F[3], F[2], F[1], F[0], F[3], F[2], F[1], F[0]);
    const __m128i ev = _mm_set_epi16(E[3], E[2], E[1], E[0], E[3], E[2], E[1], E[0]);
    const __m128i cv = _mm_set_epi16(C[3], C[2], C[1], C[0], C[3], C[2], C[1], C[0]);
    const __m128i k255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(p.texAlpha ? 0 : int(0xFF000000u));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const LaneMasks& masks = laneMasks();
    // Modulating with white changes nothing; an alpha test of the "from this alpha up" kind is one compare.
    const bool identity = p.texFunc == GU_TFX_MODULATE && frag[0] == 255 && frag[1] == 255 && frag[2] == 255 &&
                          frag[3] == 255;
    const bool alphaThreshold = p.alphaTest && p.alphaFirstPass >= 0;
    const __m128i firstPassMinusOne = _mm_set1_epi32(p.alphaFirstPass - 1);
    const int n = x1 - x0;
    // 32-bit texels are read where they lie: four texels of a swizzled row are 16 bytes of one block, and the next
    // four sit one block (128 bytes) on.
    const bool inPlace = tv.raw8888 && (!tv.swizzled || texX % 4 == 0);
    const uint32_t* converted = inPlace ? nullptr : convertedTexels(tv);
    for (int y = y0; y < y1; ++y) {
        const int ty = texY + (y - y0);
        const uint8_t* rawRow = nullptr;
        size_t groupStep = 16;
        if (inPlace && tv.swizzled) {
            rawRow = tv.raw8888 + (size_t(texX) / 4 + size_t(tv.rowBytes / 16) * size_t(ty / 8)) * 128 + (ty % 8) * 16;
            groupStep = 128;
        } else if (inPlace) {
            rawRow = tv.raw8888 + size_t(ty) * tv.rowBytes + size_t(texX) * 4;
        }
        const uint32_t* texels = inPlace ? nullptr : converted + size_t(ty) * tv.width + texX;
        auto texelAt = [&](int i) -> uint32_t {
            if (!inPlace) return texels[i];
            uint32_t t;
            std::memcpy(&t, rawRow + size_t(i / 4) * groupStep + size_t(i % 4) * 4, 4);
            return t;
        };
        uint32_t* color = p.target.color + size_t(y) * p.target.colorStride + x0;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m128i raw = inPlace ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rawRow + size_t(i / 4) * groupStep))
                                        : _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
            const __m128i t = _mm_or_si128(raw, opaque);
            __m128i f = t;
            if (!identity) {
                __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
                lo = _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, lo), fv), _mm_mullo_epi16(lo, ev)), cv),
                    8);
                hi = _mm_srli_epi16(
                    _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, hi), fv), _mm_mullo_epi16(hi, ev)), cv),
                    8);
                f = _mm_packus_epi16(lo, hi);
            }
            int pass = 15;
            if (alphaThreshold) {
                pass = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_srli_epi32(f, 24), firstPassMinusOne)));
                if (!pass) continue;
            } else if (p.alphaTest) {
                alignas(16) uint32_t fr[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(fr), f);
                pass = p.alphaPasses[fr[0] >> 24] | p.alphaPasses[fr[1] >> 24] << 1 | p.alphaPasses[fr[2] >> 24] << 2 |
                       p.alphaPasses[fr[3] >> 24] << 3;
                if (!pass) continue;
            }
            __m128i* at = reinterpret_cast<__m128i*>(color + i);
            const __m128i d = _mm_loadu_si128(at);
            const __m128i out = standard ? standardBlend4(f, d)
                                         : _mm_or_si128(_mm_and_si128(d, alphaMask), _mm_andnot_si128(alphaMask, f));
            const __m128i keep = masks.byBits[pass];
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, d)));
        }
        for (; i < n; ++i) {
            const uint32_t f = textureFunction(p, p.texFunc, {frag[0], frag[1], frag[2], frag[3]}, texelAt(i));
            if (p.alphaTest && !p.alphaPasses[f >> 24]) continue;
            const uint32_t d = color[i];
            color[i] = (d & 0xFF000000u) | (standard ? standardBlend(f, d) : f & 0x00FFFFFFu);
        }
    }
    return true;
#else
    (void)p, (void)x0, (void)x1, (void)y0, (void)y1, (void)texX, (void)texY, (void)colour;
    return false;
#endif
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
