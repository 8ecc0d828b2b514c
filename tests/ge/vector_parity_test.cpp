// The engine's vector ways (four pixels at a time with SSE2, eight with AVX2) draw what its plain ways draw, byte for
// byte: the plain ways are all that builds for other processors have. Each case draws one scene under every level
// the processor has and compares the colour and depth buffers with the plain level's. The cases cross texture
// formats, filters, blend modes and depth functions; inside a scene the texture functions, fragment colours and
// alpha tests vary from row to row, and the shapes cover what takes a way of its own: 1:1 sprites, scaled sprites,
// textured and untextured triangles (of one colour and shaded), spans wider than a shading chunk, a triangle in view
// space leaving the depth range, and clears of colour and depth.
#include "ge/vector_level.h"
#include "ge_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace getest {
namespace {

constexpr int kTexSize = 32;

struct Format {
    const char* name;
    int psm;
    bool swizzled;
};
const Format kFormats[] = {
    {"8888", GU_PSM_8888, false}, {"8888 swizzled", GU_PSM_8888, true}, {"4444", GU_PSM_4444, false},
    {"5650", GU_PSM_5650, false}};

struct Blend {
    const char* name;
    bool on;
    int op, src, dst;
    uint32_t fixSrc, fixDst;
};
const Blend kBlends[] = {
    {"no blending", false, GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0},
    {"source alpha over", true, GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0},
    {"fixed factors added", true, GU_ADD, GU_FIX, GU_FIX, 0x00406080u, 0x00C0A060u},
    {"doubled alpha subtracted", true, GU_SUBTRACT, GU_DOUBLE_SRC_ALPHA, GU_ONE_MINUS_DST_ALPHA, 0, 0},
    {"maximum", true, GU_MAX, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0}};

struct Depth {
    const char* name;
    bool test;
    int func;
};
const Depth kDepths[] = {{"no depth test", false, GU_GEQUAL}, {"never", true, GU_NEVER},
                         {"always", true, GU_ALWAYS},         {"equal", true, GU_EQUAL},
                         {"not equal", true, GU_NOTEQUAL},    {"less", true, GU_LESS},
                         {"less or equal", true, GU_LEQUAL},  {"greater", true, GU_GREATER},
                         {"greater or equal", true, GU_GEQUAL}};

// One row of the scene: how its shapes are coloured and tested. Alpha tests of the "from this alpha up" kind take a
// way of their own (one compare), the others go by the table.
struct Look {
    int func, component;
    uint32_t colour;      // the vertices' colour (ABGR)
    int alphaFunc, alphaRef, alphaMask; // alphaFunc < 0: no alpha test
};
const Look kLooks[] = {
    {GU_TFX_MODULATE, GU_TCC_RGBA, 0xFFFFFFFFu, -1, 0, 0},
    {GU_TFX_MODULATE, GU_TCC_RGBA, 0xFF80A0FFu, GU_GEQUAL, 0x80, 0xFF},
    {GU_TFX_MODULATE, GU_TCC_RGB, 0xA0FFC080u, GU_GREATER, 0x10, 0xFF},
    {GU_TFX_BLEND, GU_TCC_RGBA, 0x9040C020u, GU_EQUAL, 0x80, 0xF0},
    {GU_TFX_DECAL, GU_TCC_RGBA, 0xFF30A0E0u, GU_GEQUAL, 0x40, 0xFF},
    {GU_TFX_REPLACE, GU_TCC_RGB, 0x70FFFFFFu, -1, 0, 0},
    {GU_TFX_ADD, GU_TCC_RGBA, 0x6020FF10u, GU_LESS, 0xF0, 0xFF}};
constexpr int kRowHeight = 38;

struct TexturedVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};
struct ColourVertex {
    uint32_t color;
    float x, y, z;
};

// Texels of every kind the stages tell apart: clear, opaque, half and uneven alphas, in blocks, over a colour
// pattern.
uint32_t texel(int x, int y) {
    const uint32_t rgb = uint32_t(x * 8 + y) | uint32_t(255 - y * 8) << 8 | uint32_t((x * y * 5) & 255) << 16;
    static const uint32_t alphas[4] = {0x00, 0xFF, 0x80, 0x00};
    const int kind = (x / 4 + y / 4) % 4;
    const uint32_t alpha = kind == 3 ? uint32_t((x * 29 + y * 13) & 255) : alphas[kind];
    return rgb | alpha << 24;
}

// The texture in the format at `to`, swizzled when the format asks (blocks of 16 bytes by 8 rows).
void writeTexture(const Format& f, uint8_t* to) {
    const int bytesPerTexel = f.psm == GU_PSM_8888 ? 4 : 2;
    const int rowBytes = kTexSize * bytesPerTexel;
    std::vector<uint8_t> plain(size_t(rowBytes) * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            const uint32_t c = texel(x, y);
            const uint32_t r = c & 255, g = (c >> 8) & 255, b = (c >> 16) & 255, a = c >> 24;
            uint8_t* at = plain.data() + size_t(y) * rowBytes + size_t(x) * bytesPerTexel;
            if (f.psm == GU_PSM_8888) {
                std::memcpy(at, &c, 4);
                continue;
            }
            const uint16_t v = f.psm == GU_PSM_4444 ? uint16_t(r >> 4 | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12)
                                                    : uint16_t(r >> 3 | (g >> 2) << 5 | (b >> 3) << 11);
            std::memcpy(at, &v, 2);
        }
    if (!f.swizzled) {
        std::memcpy(to, plain.data(), plain.size());
        return;
    }
    const int blocksAcross = rowBytes / 16;
    for (int y = 0; y < kTexSize; ++y)
        for (int bx = 0; bx < blocksAcross; ++bx) {
            const size_t block = size_t(y / 8) * blocksAcross + bx;
            std::memcpy(to + block * 128 + size_t(y % 8) * 16, plain.data() + size_t(y) * rowBytes + size_t(bx) * 16,
                        16);
        }
}

struct Case {
    const Format& format;
    bool linear;
    const Blend& blend;
    const Depth& depth;
    std::string name() const {
        return std::string(format.name) + ", " + (linear ? "linear" : "nearest") + ", " + blend.name + ", " +
               depth.name;
    }
};

class VectorParity : public Screen {
protected:
    void TearDown() override {
        ge::limitVectorLevelForTests(ge::VectorLevel::Avx2); // back to the widest the processor has
        Screen::TearDown();
    }

    // Colour and depth under every pixel: a pattern of colours and alphas, and depths of which some equal the
    // sprites' 30000 while the rest scatter around it.
    void fillBackground() {
        auto* color = reinterpret_cast<uint32_t*>(vramAt(kDrawOffset));
        auto* depth = reinterpret_cast<uint16_t*>(vramAt(kDepthOffset));
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 512; ++x) {
                color[y * 512 + x] = uint32_t(x * 3 + y) * 0x01030507u ^ uint32_t(y * 11) << 24;
                depth[y * 512 + x] = (x + y) % 3 == 0 ? 30000 : uint16_t(20000 + (x * 37 + y * 101) % 20000);
            }
    }

    void setState(const Case& c) {
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(c.format.psm, 0, 0, c.format.swizzled ? 1 : 0);
        sceGuTexImage(0, kTexSize, kTexSize, kTexSize, vramAt(kFreeOffset));
        sceGuTexFilter(c.linear ? GU_LINEAR : GU_NEAREST, c.linear ? GU_LINEAR : GU_NEAREST);
        sceGuTexWrap(GU_REPEAT, GU_REPEAT);
        sceGuTexEnvColor(0x00A05030u);
        if (c.blend.on)
            sceGuEnable(GU_BLEND);
        else
            sceGuDisable(GU_BLEND);
        sceGuBlendFunc(c.blend.op, c.blend.src, c.blend.dst, c.blend.fixSrc, c.blend.fixDst);
        if (c.depth.test)
            sceGuEnable(GU_DEPTH_TEST);
        else
            sceGuDisable(GU_DEPTH_TEST);
        sceGuDepthFunc(c.depth.func);
        sceGuShadeModel(GU_SMOOTH);
    }

    void setLook(const Look& look) {
        sceGuTexFunc(look.func, look.component);
        if (look.alphaFunc < 0) {
            sceGuDisable(GU_ALPHA_TEST);
            return;
        }
        sceGuEnable(GU_ALPHA_TEST);
        sceGuAlphaFunc(look.alphaFunc, look.alphaRef, look.alphaMask);
    }

    static void texturedSprite(float u0, float v0, float u1, float v1, uint32_t colour, float x0, float y0, float x1,
                               float y1) {
        auto* v = static_cast<TexturedVertex*>(sceGuGetMemory(2 * sizeof(TexturedVertex)));
        v[0] = {u0, v0, colour, x0, y0, 30000.0f};
        v[1] = {u1, v1, colour, x1, y1, 30000.0f};
        sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr,
                       v);
    }

    static void texturedTriangle(const TexturedVertex (&corners)[3]) {
        auto* v = static_cast<TexturedVertex*>(sceGuGetMemory(sizeof corners));
        std::memcpy(v, corners, sizeof corners);
        sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 3, nullptr,
                       v);
    }

    static void colourTriangle(const ColourVertex (&corners)[3]) {
        auto* v = static_cast<ColourVertex*>(sceGuGetMemory(sizeof corners));
        std::memcpy(v, corners, sizeof corners);
        sceGuDisable(GU_TEXTURE_2D);
        sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 3, nullptr, v);
        sceGuEnable(GU_TEXTURE_2D);
    }

    // Clears of uneven widths (the colour keeping the alpha, the depth with two different bytes), then a textured
    // triangle in view space running beyond the far end of the depth range.
    void clearsAndViewSpace() {
        sceGuScissor(1, 3, 478, 9);
        sceGuClearColor(0x00336699u);
        sceGuClear(GU_COLOR_BUFFER_BIT);
        sceGuScissor(5, 100, 66, 140);
        sceGuClearDepth(0x1234);
        sceGuClear(GU_DEPTH_BUFFER_BIT);
        sceGuScissor(0, 0, 480, 272);
        gamePerspective();
        setLook(kLooks[1]);
        auto* v = static_cast<TexturedVertex*>(sceGuGetMemory(3 * sizeof(TexturedVertex)));
        v[0] = {0.0f, 0.0f, 0xFFFFFFFFu, -1000.0f, -500.0f, -900.0f};
        v[1] = {2.0f, 0.0f, 0xC0FF80FFu, 1000.0f, -500.0f, -900.0f};
        v[2] = {1.0f, 3.0f, 0x80FFFFFFu, 0.0f, 2000.0f, -5000.0f};
        sceGumDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D, 3,
                        nullptr, v);
    }

    // One row of the scene at height y: a thin triangle across the whole screen (wider than a shading chunk), then
    // a 1:1 sprite from column 4 (swizzled texels read where they lie), a scaled sprite, a shaded textured triangle
    // whose texture repeats, a triangle of one colour, a shaded untextured one, a mirrored magnified sprite and a
    // 1:1 sprite from column 3.
    void row(const Look& look, float y) {
        setLook(look);
        const uint32_t c = look.colour;
        texturedTriangle({{0.5f, 1.5f, c, 2.0f, y + 1.0f, 25000.0f},
                          {31.5f, 30.0f, c ^ 0x00305070u, 478.0f, y + 6.5f, 35000.0f},
                          {3.0f, 20.0f, c, 40.0f, y + 12.0f, 30000.0f}});
        texturedSprite(4.0f, 4.0f, 30.0f, 24.0f, c, 5.0f, y + 14.0f, 31.0f, y + 34.0f);
        texturedSprite(0.0f, 0.0f, 32.0f, 32.0f, c, 47.0f, y + 13.25f, 85.5f, y + 36.0f);
        texturedTriangle({{-4.0f, 2.0f, c, 90.0f, y + 12.0f, 20000.0f},
                          {40.0f, -3.0f, c ^ 0x40FF00FFu, 170.0f, y + 15.0f, 40000.0f},
                          {10.0f, 45.0f, c ^ 0x2000FF00u, 110.0f, y + 37.5f, 31000.0f}});
        colourTriangle({{c, 175.0f, y + 12.0f, 22000.0f}, {c, 262.7f, y + 20.0f, 38000.0f},
                        {c, 190.0f, y + 37.0f, 30000.0f}});
        colourTriangle({{c, 268.0f, y + 13.0f, 29000.0f}, {c ^ 0x80FFFFFFu, 370.0f, y + 14.5f, 31000.0f},
                        {c ^ 0x00FF0000u, 300.0f, y + 36.0f, 30000.0f}});
        texturedSprite(20.0f, 0.0f, 0.0f, 18.0f, c, 380.0f, y + 12.5f, 474.0f, y + 36.5f); // mirrored, magnified
        texturedSprite(3.0f, 5.0f, 26.0f, 20.0f, c, 430.0f, y + 2.0f, 453.0f, y + 17.0f);    // 1:1 from column 3
    }

    // The scene at the level given: the colour buffer followed by the depth buffer.
    std::vector<uint16_t> draw(const Case& c, ge::VectorLevel level) {
        ge::limitVectorLevelForTests(level);
        fillBackground();
        start();
        setState(c);
        clearsAndViewSpace();
        for (int r = 0; r < int(sizeof kLooks / sizeof kLooks[0]); ++r) row(kLooks[r], float(r * kRowHeight));
        finish();
        std::vector<uint16_t> buffers(512 * 272 * 3);
        std::memcpy(buffers.data(), vramAt(kDrawOffset), 512 * 272 * 4);
        std::memcpy(buffers.data() + 512 * 272 * 2, vramAt(kDepthOffset), 512 * 272 * 2);
        return buffers;
    }
};

// Where two results first differ, as a reader can find it on the screen.
std::string firstDifference(const std::vector<uint16_t>& plain, const std::vector<uint16_t>& vector) {
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == vector[i]) continue;
        const bool depth = i >= 512 * 272 * 2;
        const size_t pixel = depth ? i - 512 * 272 * 2 : i / 2;
        return std::string(depth ? "depth" : "colour") + " at x " + std::to_string(pixel % 512) + ", y " +
               std::to_string(pixel / 512) + ": plain " + std::to_string(plain[i]) + ", vector " +
               std::to_string(vector[i]);
    }
    return "none";
}

TEST_F(VectorParity, EveryVectorWayDrawsWhatThePlainWayDraws) {
    const ge::VectorLevel widest = ge::widestVectorLevel();
    if (widest == ge::VectorLevel::Plain) GTEST_SKIP() << "this processor has no vector way to compare";
    std::vector<ge::VectorLevel> levels{ge::VectorLevel::Sse2};
    if (widest == ge::VectorLevel::Avx2) levels.push_back(ge::VectorLevel::Avx2);
    else std::printf("AVX2 is not on this processor: only SSE2 is compared\n");

    for (const Format& format : kFormats) {
        writeTexture(format, vramAt(kFreeOffset));
        for (bool linear : {false, true})
            for (const Blend& blend : kBlends)
                for (const Depth& depth : kDepths) {
                    const Case c{format, linear, blend, depth};
                    const std::vector<uint16_t> plain = draw(c, ge::VectorLevel::Plain);
                    if (!depth.test) { // the scene must show, or there is nothing to compare
                        fillBackground();
                        const auto* background = reinterpret_cast<const uint32_t*>(vramAt(kDrawOffset));
                        int changed = 0;
                        for (size_t i = 0; i < 512 * 272; ++i)
                            changed += std::memcmp(&plain[2 * i], &background[i], 4) != 0;
                        ASSERT_GT(changed, 40000) << c.name() << ": the scene must cover much of the screen";
                    }
                    for (ge::VectorLevel level : levels) {
                        const std::vector<uint16_t> vector = draw(c, level);
                        ASSERT_TRUE(vector == plain)
                            << c.name() << ", " << (level == ge::VectorLevel::Avx2 ? "AVX2" : "SSE2")
                            << ": first difference " << firstDifference(plain, vector);
                    }
                }
    }
}

} // namespace
} // namespace getest
