// Primitive batches: decodes the vertices, takes them to screen space (through mode as given; transformed mode
// through projection x view x model, the viewport, the offset and the depth range) and hands triangles and sprites to
// the rasterisers.
#include "diagnostics.h"
#include "engine_parts.h"
#include "pspgu.h"
#include "raster.h"
#include "vertex_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace ge {

namespace {

// Screen coordinates before the offset must stay within the engine's 4096 x 4096 drawing space; a vertex outside it
// (or behind the near plane) takes its whole primitive with it.
constexpr float kGuardBand = 4096.0f;

struct Vertex {
    ScreenVertex v;
    bool usable;
};

template <typename T>
T load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

float component(const uint8_t* p, int size, int index, bool normalised, bool isUnsigned) {
    switch (size) {
    case 1: {
        const uint8_t b = p[index];
        if (isUnsigned) return normalised ? b / 128.0f : float(b);
        return normalised ? int8_t(b) / 127.0f : float(int8_t(b));
    }
    case 2: {
        const uint16_t h = load<uint16_t>(p + 2 * index);
        if (isUnsigned) return normalised ? h / 32768.0f : float(h);
        return normalised ? int16_t(h) / 32767.0f : float(int16_t(h));
    }
    default:
        return load<float>(p + 4 * index);
    }
}

void colorOf(const uint8_t* p, int format, float out[4]) {
    uint32_t r, g, b, a;
    if (format == 7) {
        const uint32_t c = load<uint32_t>(p);
        r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255, a = c >> 24;
    } else {
        const uint16_t c = load<uint16_t>(p);
        if (format == 4) { // 5650
            r = (c & 31) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63, b = (c >> 11) * 255 / 31, a = 255;
        } else if (format == 5) { // 5551
            r = (c & 31) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31, b = ((c >> 10) & 31) * 255 / 31;
            a = (c >> 15) ? 255 : 0;
        } else { // 4444
            r = (c & 15) * 17, g = ((c >> 4) & 15) * 17, b = ((c >> 8) & 15) * 17, a = (c >> 12) * 17;
        }
    }
    out[0] = float(r), out[1] = float(g), out[2] = float(b), out[3] = float(a);
}

void multiply(const float* a, const float* b, float* out) { // column-major 4 x 4
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
}

struct Transform {
    float m[16]; // projection x view x model
    float vpCx, vpCy, vpHalfW, vpHalfH, offX, offY;
    float zCentre, zScale;
    float texW, texH, scaleU, scaleV, offU, offV;
};

Transform makeTransform(const EngineState& s, const TextureView& tex, bool through) {
    Transform t;
    float pv[16];
    if (through) return t; // screen positions as given: nothing to work out
    multiply(s.matrices[MatrixProjection], s.matrices[MatrixView], pv);
    multiply(pv, s.matrices[MatrixModel], t.m);
    t.vpCx = float(int32_t(s.reg(RegViewportCx)));
    t.vpCy = float(int32_t(s.reg(RegViewportCy)));
    t.vpHalfW = float(int32_t(s.reg(RegViewportW))) / 2.0f;
    t.vpHalfH = float(int32_t(s.reg(RegViewportH))) / 2.0f;
    t.offX = float(s.reg(RegOffsetX));
    t.offY = float(s.reg(RegOffsetY));
    const float near = float(int32_t(s.reg(RegDepthNear))), far = float(int32_t(s.reg(RegDepthFar)));
    t.zCentre = (near + far) / 2.0f;
    t.zScale = (far - near) / 2.0f;
    t.texW = float(tex.width);
    t.texH = float(tex.height);
    t.scaleU = s.regf(RegTexScaleU);
    t.scaleV = s.regf(RegTexScaleV);
    t.offU = s.regf(RegTexOffsetU);
    t.offV = s.regf(RegTexOffsetV);
    return t;
}

void decodeVertices(const EngineState& s, const VertexLayout& l, const uint8_t* data, size_t count,
                    const Transform& tf, std::vector<Vertex>& out) {
    out.resize(count);
    float material[4];
    const uint32_t mc = s.reg(RegMaterialColor);
    colorOf(reinterpret_cast<const uint8_t*>(&mc), 7, material);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * size_t(l.stride);
        Vertex& o = out[i];
        float color[4] = {material[0], material[1], material[2], material[3]};
        if (l.colorFormat) colorOf(p + l.colorOffset, l.colorFormat, color);
        o.v.r = color[0], o.v.g = color[1], o.v.b = color[2], o.v.a = color[3];
        float u = 0.0f, vv = 0.0f;
        if (l.texSize) {
            u = component(p + l.texOffset, l.texSize, 0, !l.through, true);
            vv = component(p + l.texOffset, l.texSize, 1, !l.through, true);
        }
        const float px = component(p + l.posOffset, l.posSize, 0, !l.through, false);
        const float py = component(p + l.posOffset, l.posSize, 1, !l.through, false);
        const float pz = component(p + l.posOffset, l.posSize, 2, !l.through, l.through);
        if (l.through) {
            o.v.x = px, o.v.y = py, o.v.z = pz;
            o.v.s = u, o.v.t = vv, o.v.q = 1.0f;
            o.usable = std::isfinite(px) && std::isfinite(py) && std::isfinite(pz);
            continue;
        }
        const float* m = tf.m;
        const float cx = m[0] * px + m[4] * py + m[8] * pz + m[12];
        const float cy = m[1] * px + m[5] * py + m[9] * pz + m[13];
        const float cz = m[2] * px + m[6] * py + m[10] * pz + m[14];
        const float cw = m[3] * px + m[7] * py + m[11] * pz + m[15];
        // Behind the camera or nearer than the near plane: no clipping here, the primitive goes.
        if (!(cw > 0.0f) || cz < -cw) {
            o.usable = false;
            continue;
        }
        const float q = 1.0f / cw;
        const float sx = tf.vpCx + tf.vpHalfW * cx * q;
        const float sy = tf.vpCy - tf.vpHalfH * cy * q;
        o.usable = sx >= 0.0f && sx < kGuardBand && sy >= 0.0f && sy < kGuardBand;
        o.v.x = sx - tf.offX;
        o.v.y = sy - tf.offY;
        o.v.z = tf.zCentre + tf.zScale * cz * q;
        o.v.q = q;
        o.v.s = (u * tf.scaleU + tf.offU) * tf.texW;
        o.v.t = (vv * tf.scaleV + tf.offV) * tf.texH;
    }
}

// Texels per pixel of a triangle, from its areas in texture and screen space.
float texelRatio(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const float screen = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    const float texels = std::fabs((b.s - a.s) * (c.t - a.t) - (c.s - a.s) * (b.t - a.t));
    return screen > 0.0f ? std::sqrt(texels / screen) : 1.0f;
}

// The draw state (target and per-pixel rules) that the registers give. Lists set the same registers again before
// every draw, mostly to the values they had; what changes from draw to draw is mostly the texture's image, which the
// draw state does not depend on (each draw looks its texture up). So the state worked out for the last registers is
// kept while all the others stay the same. Each draw fills in its own texture and depth range.
Pipeline& pipelineFor(const EngineState& s) {
    constexpr size_t kBefore = RegTexPsm, kAfter = RegTexAddrHi + 1; // the texture image's registers lie between
    struct Kept {
        bool valid = false;
        uint32_t regs[RegCount];
        Pipeline pipeline;
    };
    static thread_local Kept kept;
    if (!kept.valid || std::memcmp(kept.regs, s.regs, kBefore * 4) != 0 ||
        std::memcmp(kept.regs + kAfter, s.regs + kAfter, (RegCount - kAfter) * 4) != 0) {
        kept.pipeline = Pipeline{};
        kept.pipeline.target = resolveTarget(s);
        if (kept.pipeline.target.color && !kept.pipeline.target.clip.empty()) setupPipeline(s, kept.pipeline);
        std::memcpy(kept.regs, s.regs, sizeof kept.regs);
        kept.valid = true;
    }
    return kept.pipeline;
}

} // namespace

bool useLinearFilter(const EngineState& s, float texelsPerPixel) {
    const uint32_t filter = texelsPerPixel > 1.0f ? s.reg(RegTexFilterMin) : s.reg(RegTexFilterMag);
    return (filter & 1) != 0; // the mipmap variants keep the base level's nearest/linear choice
}

void drawPrimitives(const EngineState& s, const DrawArgs& a, const uint8_t* list, size_t listBytes) {
    const VertexLayout l = vertexLayout(a.vtype);
    if (!l.valid) {
        report("GE", "draw with vertex type 0x%x skipped: not a drawable vertex layout", a.vtype);
        return;
    }
    if (a.vertexOffset > listBytes || a.vertexBytes > listBytes - a.vertexOffset || a.indexOffset > listBytes ||
        a.indexBytes > listBytes - a.indexOffset || (l.indexSize && a.indexBytes < size_t(a.count) * l.indexSize)) {
        report("GE", "draw skipped: its vertex or index data lies outside the list");
        return;
    }
    const size_t vertexCount = a.vertexBytes / size_t(l.stride);
    if (!l.indexSize && vertexCount < a.count) {
        report("GE", "draw of %u vertices skipped: the list holds only %zu", a.count, vertexCount);
        return;
    }

    Pipeline& p = pipelineFor(s);
    if (!p.target.color || p.target.clip.empty()) return;
    p.textured = false;
    p.texture = TextureView{};
    p.depthRange = !l.through;

    if (s.enabled(GU_TEXTURE_2D) && l.texSize) {
        switch (currentTexture(s, p.texture)) {
        case TextureStatus::Ready: p.textured = true; break;
        case TextureStatus::Undrawable: break;
        case TextureStatus::BadAddress: return;
        }
    }

    static thread_local std::vector<Vertex> vertices;
    const Transform tf = makeTransform(s, p.texture, l.through);
    decodeVertices(s, l, list + a.vertexOffset, vertexCount, tf, vertices);

    const uint8_t* indices = list + a.indexOffset;
    bool badIndex = false;
    auto vertexAt = [&](uint32_t i) -> const Vertex* {
        uint32_t index = i;
        if (l.indexSize == 1) index = indices[i];
        if (l.indexSize == 2) index = load<uint16_t>(indices + 2 * size_t(i));
        if (index >= vertexCount) {
            badIndex = true;
            return nullptr;
        }
        return &vertices[index];
    };

    TriangleSetup setup;
    setup.smooth = s.reg(RegShadeModel) == GU_SMOOTH;
    setup.perspective = !l.through;
    if (s.enabled(GU_CULL_FACE)) setup.cull = s.reg(RegFrontFace) == GU_CW ? 1 : 2;

    auto triangle = [&](uint32_t i0, uint32_t i1, uint32_t i2) {
        const Vertex *a0 = vertexAt(i0), *a1 = vertexAt(i1), *a2 = vertexAt(i2);
        if (!a0 || !a1 || !a2 || !a0->usable || !a1->usable || !a2->usable) return;
        TriangleSetup t = setup;
        t.flat = &a2->v; // flat shading takes the last vertex's colour
        if (t.smooth && a0->v.r == a1->v.r && a0->v.r == a2->v.r && a0->v.g == a1->v.g && a0->v.g == a2->v.g &&
            a0->v.b == a1->v.b && a0->v.b == a2->v.b && a0->v.a == a1->v.a && a0->v.a == a2->v.a)
            t.smooth = false;
        t.linear = p.textured && useLinearFilter(s, texelRatio(a0->v, a1->v, a2->v));
        rasterTriangle(p, t, a0->v, a1->v, a2->v);
    };

    switch (a.prim) {
    case GU_TRIANGLES:
        for (uint32_t i = 0; i + 2 < a.count; i += 3) triangle(i, i + 1, i + 2);
        break;
    case GU_TRIANGLE_STRIP:
        for (uint32_t i = 0; i + 2 < a.count; ++i) {
            if (i % 2 == 0)
                triangle(i, i + 1, i + 2);
            else
                triangle(i + 1, i, i + 2); // keeps every triangle of the strip turning the same way
        }
        break;
    case GU_TRIANGLE_FAN:
        for (uint32_t i = 1; i + 1 < a.count; ++i) triangle(0, i, i + 1);
        break;
    case GU_SPRITES:
        for (uint32_t i = 0; i + 1 < a.count; i += 2) {
            const Vertex *a0 = vertexAt(i), *a1 = vertexAt(i + 1);
            if (!a0 || !a1 || !a0->usable || !a1->usable) continue;
            bool linear = false;
            if (p.textured) {
                const float du = std::fabs((a1->v.s - a0->v.s) / (a1->v.x - a0->v.x));
                const float dv = std::fabs((a1->v.t - a0->v.t) / (a1->v.y - a0->v.y));
                linear = useLinearFilter(s, std::max(du, dv));
            }
            rasterSprite(p, linear, a0->v, a1->v);
        }
        break;
    default:
        reportOnce("prim-unsupported", "GE", "points and lines are not drawn (primitive %u skipped)", a.prim);
        return;
    }
    if (badIndex) report("GE", "draw: indices beyond the %zu vertices given were skipped", vertexCount);
}

} // namespace ge
