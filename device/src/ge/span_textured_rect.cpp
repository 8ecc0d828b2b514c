// A textured sprite shown 1:1 in one piece (pipeline.h says when): the texture function, the alpha test, the
// standard blend and the write together, four pixels at a time, 32-bit texels read where they lie. A vector way only;
// without it the sprite goes through the span writer, which draws the same.
#include "span_blend.h"
#include "span_depth_alpha.h"
#include "vector_level.h"

#include <cstring>

namespace ge {

// Returns false without writing anything whenever this path can't take the rectangle; true means
// every row y0..y1 - 1 was drawn. Pixel (x0 + i, y0 + j) shows texel (texX + i, texY + j): one
// texel per pixel, no filtering.
bool drawTexturedRect(const Pipeline& p, int x0, int x1, int y0, int y1, int texX, int texY, const SpanStart& colour) {
#ifdef __SSE2__
    if (vectorLevel() == VectorLevel::Plain) return false;
    const TextureView& tv = p.texture;
    const bool depth = p.depthTest && p.target.depth;
    const bool standard = p.blend && p.blendOp == GU_ADD && p.blendSrc == GU_SRC_ALPHA &&
                          p.blendDst == GU_ONE_MINUS_SRC_ALPHA;
    // The texel rectangle must lie wholly inside the texture, since nothing here wraps or clamps:
    // with texX 500, a 512-wide texture and x1 - x0 = 16, 516 > 512 gives false.
    if (depth || p.depthRange || (p.blend && !standard) ||
        (p.texFunc != GU_TFX_MODULATE && p.texFunc != GU_TFX_BLEND) || texX < 0 || texY < 0 ||
        texX + (x1 - x0) > tv.width || texY + (y1 - y0) > tv.height)
        return false;
    // The texture function's constants, as combineFlat takes them.
    const int frag[4] = {clampByte(int(colour.r + 0.5f)), clampByte(int(colour.g + 0.5f)),
                         clampByte(int(colour.b + 0.5f)), clampByte(int(colour.a + 0.5f))};
    // 16-bit because they fill _mm_set_epi16 lanes; the largest value is E = 255 + 1 = 256.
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
    // A texture without alpha counts as opaque: alpha 255 is ORed into each texel before the
    // texture function, as the tail's textureFunction call receives it too.
    const __m128i opaque = _mm_set1_epi32(p.texAlpha ? 0 : int(0xFF000000u));
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const LaneMasks& masks = laneMasks();
    // Modulating with white changes nothing; an alpha test of the "from this alpha up" kind is one compare.
    const bool identity = p.texFunc == GU_TFX_MODULATE && frag[0] == 255 && frag[1] == 255 && frag[2] == 255 &&
                          frag[3] == 255;
    // alphaFirstPass >= 0 marks a test that passes exactly the alphas from that value up. SSE2 has
    // only a signed greater-than, so alpha > alphaFirstPass - 1 stands for alpha >=
    // alphaFirstPass; alpha shifted down by 24 lies in 0..255, so the signed compare is exact.
    const bool alphaThreshold = p.alphaTest && p.alphaFirstPass >= 0;
    const __m128i firstPassMinusOne = _mm_set1_epi32(p.alphaFirstPass - 1);
    const int n = x1 - x0;
    // 32-bit texels are read where they lie: four texels of a swizzled row are 16 bytes of one block, and the next
    // four sit one block (128 bytes) on.
    const bool inPlace = tv.raw8888 && (!tv.swizzled || texX % 4 == 0);
    // When texels can't be read in place, the whole texture is converted once, before the rows.
    const uint32_t* converted = inPlace ? nullptr : convertedTexels(tv);
    for (int y = y0; y < y1; ++y) {
        const int ty = texY + (y - y0);
        const uint8_t* rawRow = nullptr;
        size_t groupStep = 16;
        if (inPlace && tv.swizzled) {
            // Swizzled address of texel (texX, ty): block column texX / 4, block row ty / 8 with
            // rowBytes / 16 blocks each, 128 bytes a block, and 16 bytes per row inside it. With
            // texX 8, ty 10 and rowBytes 512: (2 + 32) * 128 + 2 * 16 = 4384.
            rawRow = tv.raw8888 + (size_t(texX) / 4 + size_t(tv.rowBytes / 16) * size_t(ty / 8)) * 128 + (ty % 8) * 16;
            groupStep = 128;
        } else if (inPlace) {
            rawRow = tv.raw8888 + size_t(ty) * tv.rowBytes + size_t(texX) * 4;
        }
        const uint32_t* texels = inPlace ? nullptr : converted + size_t(ty) * tv.width + texX;
        auto texelAt = [&](int i) -> uint32_t {
            if (!inPlace) return texels[i];
            uint32_t t;
            // Texel i is in group i / 4, groupStep bytes apart, at 4 bytes per texel inside its
            // group; memcpy reads it at any alignment.
            std::memcpy(&t, rawRow + size_t(i / 4) * groupStep + size_t(i % 4) * 4, 4);
            return t;
        };
        uint32_t* color = p.target.color + size_t(y) * p.target.colorStride + x0;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            // groupStep is 16 for a linear row, so groups follow one another, and 128 when
            // swizzled, so each load takes the next block's piece of this row.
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
            // pass holds one bit per pixel of the group (bit k for pixel i + k), so 15 means all
            // four; a group where none pass is left untouched.
            int pass = 15;
            if (alphaThreshold) {
                // movemask takes each 32-bit lane's sign bit, which the compare sets to all ones
                // where alpha passes.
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
            // Without blending, the destination's alpha byte stays and only rgb is replaced,
            // matching the per-pixel tail below.
            const __m128i out = standard ? standardBlend4(f, d)
                                         : _mm_or_si128(_mm_and_si128(d, alphaMask), _mm_andnot_si128(alphaMask, f));
            // byBits[pass] selects the lanes to write; the others get back their old value d.
            const __m128i keep = masks.byBits[pass];
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, out), _mm_andnot_si128(keep, d)));
        }
        // The 0..3 pixels left over go one at a time through the general texture function.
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

} // namespace ge
