// sceGuClear: fills colour, alpha (the stencil) and depth inside the scissor. A colour clear keeps the destination
// alpha; only a stencil clear sets it. A colour fill that the list's very next memory write overwrites whole (a
// background copied over the whole screen) is left out: nothing could see it.
#include "diagnostics.h"
#include "engine_parts.h"
#include "pspgu.h"
#include "vector_level.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace ge {

namespace {
#if defined(__x86_64__)
// Handles eight pixels a step and returns where it stopped, so the narrower loops finish the rest.
// It is built for AVX2 alone, so it may run only when the vector level reports AVX2.
__attribute__((target("avx2"))) int fillKeepingWide(uint32_t* row, int x0, int x1, uint32_t keep, uint32_t fill) {
    const __m256i keep8 = _mm256_set1_epi32(int(keep)), fill8 = _mm256_set1_epi32(int(fill));
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(row + x);
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_and_si256(_mm256_loadu_si256(p), keep8), fill8));
    }
    return x;
}
#endif

// row[x] = (row[x] & keep) | fill over [x0, x1): the alpha-keeping colour clear, many pixels at a time.
void fillKeeping([[maybe_unused]] VectorLevel level, uint32_t* row, int x0, int x1, uint32_t keep, uint32_t fill) {
    int x = x0;
#if defined(__x86_64__)
    // Each stage resumes at x where the wider one stopped. For x0 0 and x1 13 at AVX2, the wide
    // loop covers 0 to 7, SSE2 covers 8 to 11, and the scalar loop covers 12.
    if (level >= VectorLevel::Avx2) x = fillKeepingWide(row, x0, x1, keep, fill);
#endif
#ifdef __SSE2__
    if (level >= VectorLevel::Sse2) {
        const __m128i keep4 = _mm_set1_epi32(int(keep)), fill4 = _mm_set1_epi32(int(fill));
        for (; x + 4 <= x1; x += 4) {
            __m128i* p = reinterpret_cast<__m128i*>(row + x);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), keep4), fill4));
        }
    }
#endif
    for (; x < x1; ++x) row[x] = (row[x] & keep) | fill;
}

void fill16([[maybe_unused]] VectorLevel level, uint16_t* row, int x0, int x1, uint16_t value) {
    // When both bytes of the value match, as in 0xFFFF or 0, a byte memset writes the same
    // pattern.
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(row + x0, value & 0xFF, size_t(x1 - x0) * 2);
        return;
    }
    int x = x0;
#ifdef __SSE2__
    if (level >= VectorLevel::Sse2) {
        const __m128i value8 = _mm_set1_epi16(short(value));
        for (; x + 8 <= x1; x += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), value8);
    }
#endif
    for (; x < x1; ++x) row[x] = value;
}
} // namespace

void clearBuffers(const EngineState& s, uint32_t flags, const CopyImageArgs* nextCopy) {
    const Target t = resolveTarget(s);
    // Without a colour target, or with an empty scissor, nothing is cleared, depth included.
    if (!t.color || t.clip.empty()) return;
    const VectorLevel level = vectorLevel();
    const ClipRect& c = t.clip;
    const bool color = flags & GU_COLOR_BUFFER_BIT;
    const bool stencil = flags & GU_STENCIL_BUFFER_BIT;
    const bool depth = flags & GU_DEPTH_BUFFER_BIT;

    if (color || stencil) {
        // keep holds the bits the clear leaves alone. Colour alone gives 0xFF000000, so
        // destination alpha survives; stencil alone gives 0x00FFFFFF; both give 0, a plain fill.
        uint32_t keep = (color ? 0u : 0x00FFFFFFu) | (stencil ? 0u : 0xFF000000u);
        // The stencil value goes into the alpha byte: a stencil of 0x80 gives fill bits
        // 0x80000000.
        uint32_t fill = (color ? s.reg(RegClearColor) & 0x00FFFFFFu : 0u) |
                        (stencil ? (s.reg(RegClearStencil) & 0xFFu) << 24 : 0u);
        uint32_t* const first = t.color + size_t(c.y0) * t.colorStride + c.x0;
        // The fill is skipped when the next copy writes over the whole scissored block, since
        // nothing could read the fill first.
        if (!nextCopy || !copyOverwritesBlock(*nextCopy, first, c.x1 - c.x0, c.y1 - c.y0, t.colorStride)) {
            for (int y = c.y0; y < c.y1; ++y) {
                uint32_t* row = t.color + size_t(y) * t.colorStride;
                fillKeeping(level, row, c.x0, c.x1, keep, fill);
            }
        }
        // The textures are invalidated whether or not the fill ran. The span runs from the start
        // of row y0 over whole rows at the full stride, wider than the scissor, at 4 bytes a
        // pixel.
        invalidateTextures(reinterpret_cast<uintptr_t>(t.color + size_t(c.y0) * t.colorStride),
                           (size_t(c.y1 - c.y0) * t.colorStride) * 4);
    }
    if (depth && t.depth) {
        // Only the low 16 bits of the clear-depth register are used.
        const uint16_t z = uint16_t(s.reg(RegClearDepth));
        for (int y = c.y0; y < c.y1; ++y) {
            uint16_t* row = t.depth + size_t(y) * t.depthStride;
            fill16(level, row, c.x0, c.x1, z);
        }
        invalidateTextures(reinterpret_cast<uintptr_t>(t.depth + size_t(c.y0) * t.depthStride),
                           (size_t(c.y1 - c.y0) * t.depthStride) * 2);
    } else if (depth) {
        reportOnce("clear-depth", "GE", "depth clear without a depth buffer in video memory skipped");
    }
}

} // namespace ge
