// The span writer's shading step: the fragments' colours, from the interpolated colour alone or from the texels and
// the texture function. Modulate and blend with one colour go four texels at a time in the vector way.
#include "span_pixel.h"

namespace ge {

namespace {

template <bool Smooth>
GE_INLINE Rgba fragmentColour(const SpanStart& v, const Rgba& flat, int i) {
    if (!Smooth) return flat;
    const float fi = float(i);
    return {clampByte(int(v.r + v.dr * fi + 0.5f)), clampByte(int(v.g + v.dg * fi + 0.5f)),
            clampByte(int(v.b + v.db * fi + 0.5f)), clampByte(int(v.a + v.da * fi + 0.5f))};
}

// Modulate and blend with one fragment colour are both ((255 - texel) * F + texel * E + C) >> 8 per channel, with
// constants F, E, C per channel: modulate F = 0, E = fragment + 1, C = 0; blend (rgb) F = fragment,
// E = environment, C = 255. Every term stays below 65536, so 16-bit lanes hold it: four texels at a time.
template <bool Vector>
void combineFlat(const int (&F)[4], const int (&E)[4], const int (&C)[4], bool opaqueTexels, int n, uint32_t* io) {
    int i = 0;
#ifdef __SSE2__
    if (Vector) {
        auto twice = [](const int (&k)[4]) {
            return _mm_set_epi16(short(k[3]), short(k[2]), short(k[1]), short(k[0]), short(k[3]), short(k[2]),
                                 short(k[1]), short(k[0]));
        };
        const __m128i fv = twice(F), ev = twice(E), cv = twice(C);
        const __m128i k255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
        const __m128i alpha = _mm_set1_epi32(opaqueTexels ? int(0xFF000000u) : 0);
        for (; i + 4 <= n; i += 4) {
            __m128i* at = reinterpret_cast<__m128i*>(io + i);
            const __m128i t = _mm_or_si128(_mm_loadu_si128(at), alpha);
            __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, lo), fv),
                                                            _mm_mullo_epi16(lo, ev)),
                                              cv),
                                8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k255, hi), fv),
                                                            _mm_mullo_epi16(hi, ev)),
                                              cv),
                                8);
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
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

template <int Func, bool Smooth, bool Vector>
void combine(const Pipeline& p, ShadedRange range, const SpanStart& v, uint32_t* io) {
    const Rgba flat = startColour(v);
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
        combineFlat<Vector>(F, E, C, !p.texAlpha, range.end - range.first, io + range.first);
        return;
    }
    const int func = Func == FuncModulate ? GU_TFX_MODULATE : Func == FuncBlend ? GU_TFX_BLEND : p.texFunc;
    for (int i = range.first; i < range.end; ++i)
        io[i] = textureFunction(p, func, fragmentColour<Smooth>(v, flat, i), io[i]);
}

template <int Tex, bool Smooth, bool Perspective, bool Vector>
ShadedRange shade(const Pipeline& p, int n, const SpanStart& v, uint32_t* out) {
    if constexpr (Tex == NoTex) {
        const Rgba flat = startColour(v);
        if (!Smooth) {
            std::fill(out, out + n, pack(flat.r, flat.g, flat.b, flat.a));
            return {0, n};
        }
        for (int i = 0; i < n; ++i) {
            const Rgba f = fragmentColour<true>(v, flat, i);
            out[i] = pack(f.r, f.g, f.b, f.a);
        }
        return {0, n};
    } else {
        const ShadedRange range = fetchTexels<Tex, Perspective, Vector>(p, n, v, out);
        switch (p.texFunc) {
        case GU_TFX_MODULATE: combine<FuncModulate, Smooth, Vector>(p, range, v, out); break;
        case GU_TFX_BLEND: combine<FuncBlend, Smooth, Vector>(p, range, v, out); break;
        default: combine<FuncOther, Smooth, Vector>(p, range, v, out); break;
        }
        return range;
    }
}

template <int Tex, bool Vector>
ShadeStep pickFor(bool smooth, bool perspective) {
    if (smooth) return perspective ? shade<Tex, true, true, Vector> : shade<Tex, true, false, Vector>;
    return perspective ? shade<Tex, false, true, Vector> : shade<Tex, false, false, Vector>;
}

} // namespace

ShadeStep pickShade(int tex, bool smooth, bool perspective, bool vector) {
    switch (tex) {
    case Nearest:
        return vector ? pickFor<Nearest, true>(smooth, perspective) : pickFor<Nearest, false>(smooth, perspective);
    case Linear:
        return vector ? pickFor<Linear, true>(smooth, perspective) : pickFor<Linear, false>(smooth, perspective);
    default: return pickFor<NoTex, false>(smooth, false); // nothing to fetch: one way for every level
    }
}

} // namespace ge

