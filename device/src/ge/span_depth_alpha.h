// The alpha and depth tests: which fragments of a span pass, four at a time in the vector ways (one bit a lane), and
// whether a span's depths all lie inside the depth range.
#pragma once
#include "span_pixel.h"

namespace ge {

// Depth is linear along a span: when both ends lie inside the depth range, every pixel between does.
inline bool insideDepthRange(const Pipeline& p, float z0, float z1) {
    const int a = roundedDepth(z0), b = roundedDepth(z1);
    return a >= p.depthMin && a <= p.depthMax && b >= p.depthMin && b <= p.depthMax;
}

#ifdef __SSE2__
// The lanes a 4-bit pass mask selects, as whole 32-bit lanes.
struct LaneMasks {
    __m128i byBits[16];
    LaneMasks() {
        for (int m = 0; m < 16; ++m)
            byBits[m] = _mm_set_epi32(m & 8 ? -1 : 0, m & 4 ? -1 : 0, m & 2 ? -1 : 0, m & 1 ? -1 : 0);
    }
};
inline const LaneMasks& laneMasks() {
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

// The depth function as three lane selections: which of "nearer", "equal" and "farther" (fragment against stored
// depth: less, equal, greater) pass.
struct DepthSelect {
    __m128i less, equal, greater;
};

inline DepthSelect depthSelect(int func) {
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
#endif

} // namespace ge
