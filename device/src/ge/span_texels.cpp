// The span writer's texel fetch: the texels under a span's pixels, nearest or filtered (bilinear), with the
// texture's wrap or clamp. Filtered spans with constant steps go in fixed point; the vector way filters a texel's
// four neighbours in one register.
#include "span_pixel.h"

#include <cmath>

namespace ge {

namespace {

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

template <bool Vector>
GE_INLINE uint32_t filterPairs(const uint64_t* top, const uint64_t* bottom, uint32_t fx, uint32_t fy,
                               const FilterWeights& weights) {
#ifdef __SSE2__
    if (Vector) {
        const __m128i across = _mm_mullo_epi16(filterDown(top, bottom, fy, weights), weights.byFraction[fx]);
        const __m128i sum = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
    }
#endif
    (void)weights;
    const uint64_t a = *top, b = *bottom;
    return lerpTexel(lerpTexel(uint32_t(a), uint32_t(b), fy), lerpTexel(uint32_t(a >> 32), uint32_t(b >> 32), fy), fx);
}

// Two bilinear texels at once, each as filterPairs makes it (the across step's two sums share one add); stored to
// out[0] and out[1].
template <bool Vector>
GE_INLINE void filterTwo(const uint64_t* top0, const uint64_t* bottom0, uint32_t fx0, uint32_t fy0,
                         const uint64_t* top1, const uint64_t* bottom1, uint32_t fx1, uint32_t fy1,
                         const FilterWeights& weights, uint32_t* out) {
#ifdef __SSE2__
    if (Vector) {
        const __m128i across0 = _mm_mullo_epi16(filterDown(top0, bottom0, fy0, weights), weights.byFraction[fx0]);
        const __m128i across1 = _mm_mullo_epi16(filterDown(top1, bottom1, fy1, weights), weights.byFraction[fx1]);
        const __m128i sum = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(across0, across1), _mm_unpackhi_epi64(across0, across1)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
        return;
    }
#endif
    out[0] = filterPairs<false>(top0, bottom0, fx0, fy0, weights);
    out[1] = filterPairs<false>(top1, bottom1, fx1, fy1, weights);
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
template <bool Vector>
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
            filterTwo<Vector>(top0, top0 + stride, uint32_t(s >> 8) & 255, uint32_t(t >> 8) & 255, top1,
                              top1 + stride, uint32_t(s1 >> 8) & 255, uint32_t(t1 >> 8) & 255, weights, out + i);
        }
        for (; i < range.end; ++i, s += ds, t += dt) {
            const uint64_t* top = pairs + (t >> 16) * stride + (s >> 16);
            const uint64_t* bottom = top + stride;
            out[i] = uniformPairs(top, bottom)
                         ? uint32_t(*top)
                         : filterPairs<Vector>(top, bottom, uint32_t(s >> 8) & 255, uint32_t(t >> 8) & 255, weights);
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
        out[i] = uniformPairs(top, bottom) ? uint32_t(*top) : filterPairs<Vector>(top, bottom, fx, fy, weights);
    }
    return {0, n};
}

} // namespace

template <int Tex, bool Perspective, bool Vector>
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
        return fetchLinearAffine<Vector>(p, n, v, out);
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

template ShadedRange fetchTexels<Nearest, false, false>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Nearest, false, true>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Nearest, true, false>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Nearest, true, true>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Linear, false, false>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Linear, false, true>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Linear, true, false>(const Pipeline&, int, const SpanStart&, uint32_t*);
template ShadedRange fetchTexels<Linear, true, true>(const Pipeline&, int, const SpanStart&, uint32_t*);

} // namespace ge
