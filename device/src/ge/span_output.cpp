// The span writer's output step: each shaded fragment through the alpha test, the depth range, the depth test and
// write, blending and the colour write. Templates over the depth test and the blend, so the pixel loop carries no
// branch it does not need; the vector way goes four pixels at a time and leaves the rest to the plain loop.
#include "span_blend.h"
#include "span_depth_alpha.h"

namespace ge {

namespace {

#ifdef __SSE2__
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

template <bool Depth, int Blend, bool Vector>
void output(const Pipeline& p, int y, int x0, ShadedRange range, const SpanStart& v, const uint32_t* frag,
            bool checkRange) {
    uint32_t* color = p.target.color + size_t(y) * p.target.colorStride + x0;
    uint16_t* depth = Depth ? p.target.depth + size_t(y) * p.target.depthStride + x0 : nullptr;
    const bool alphaTest = p.alphaTest, depthRange = checkRange, depthWrite = p.depthWrite;
    const int n = range.end;
    int first = range.first;
#ifdef __SSE2__
    if (Vector && !depthRange && Blend != GeneralBlend)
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

template <bool Vector>
OutputStep pickFor(bool depth, int blend) {
    switch (blend) {
    case StandardBlend: return depth ? output<true, StandardBlend, Vector> : output<false, StandardBlend, Vector>;
    case GeneralBlend: return depth ? output<true, GeneralBlend, Vector> : output<false, GeneralBlend, Vector>;
    default: return depth ? output<true, NoBlend, Vector> : output<false, NoBlend, Vector>;
    }
}

} // namespace

OutputStep pickOutput(bool depth, int blend, bool vector) {
    return vector ? pickFor<true>(depth, blend) : pickFor<false>(depth, blend);
}

} // namespace ge
