// Blending a fragment over the pixel under it: the standard blend (source alpha over the rest) exactly rounded, one
// pixel or four at a time, and the general blend with any factors and operation. The destination alpha is kept.
#pragma once
#include "span_pixel.h"

namespace ge {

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
#endif

} // namespace ge
