// The quicker output for a triangle of one colour (untextured, flat shading), a vector way only: whole rows at a
// time, without a shading step.
#include "span_blend.h"
#include "span_depth_alpha.h"

namespace ge {

#ifdef __SSE2__
namespace {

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

} // namespace
#endif

FlatRowsStep pickFlatRows(bool depth, int blend) {
#ifdef __SSE2__
    switch (blend) {
    case StandardBlend: return depth ? outputFlatRows<true, StandardBlend> : outputFlatRows<false, StandardBlend>;
    case NoBlend: return depth ? outputFlatRows<true, NoBlend> : outputFlatRows<false, NoBlend>;
    default: return nullptr;
    }
#else
    (void)depth, (void)blend;
    return nullptr;
#endif
}

} // namespace ge
