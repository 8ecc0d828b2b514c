// What the engine does to go faster changes no pixel: spans written four pixels at a time, triangles of one colour
// written their own way, textured spans cut short where only clear texels lie, textures converted once and kept while
// their bytes stay the same.
#include "ge_fixture.h"

#include <cstring>
#include <vector>

namespace getest {
namespace {

using FastPaths = Screen;

struct FlatVertex {
    uint32_t color;
    float x, y, z;
};

// Every depth function on an 11-pixel sprite (two groups of four and three more) against a stored depth of 30000,
// from nearer, equal and farther.
TEST_F(FastPaths, DepthFunctionsDecideEveryPixelOfASpan) {
    const struct {
        int func;
        const char* name;
        bool less, equal, greater; // passes when the fragment's depth is below, at or above the stored one
    } funcs[] = {{GU_NEVER, "never", false, false, false},  {GU_ALWAYS, "always", true, true, true},
                 {GU_EQUAL, "equal", false, true, false},   {GU_NOTEQUAL, "not equal", true, false, true},
                 {GU_LESS, "less", true, false, false},     {GU_LEQUAL, "less or equal", true, true, false},
                 {GU_GREATER, "greater", false, false, true}, {GU_GEQUAL, "greater or equal", false, true, true}};
    const uint16_t depths[3] = {20000, 30000, 40000};
    for (const auto& f : funcs)
        for (int d = 0; d < 3; ++d) {
            fillPixels(0);
            fillDepth(30000);
            start();
            sceGuDisable(GU_TEXTURE_2D);
            sceGuEnable(GU_DEPTH_TEST);
            sceGuDepthFunc(f.func);
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            auto* v = static_cast<FlatVertex*>(sceGuGetMemory(2 * sizeof(FlatVertex)));
            v[0] = {0xFF0000FFu, 10.0f, 10.0f, float(depths[d])};
            v[1] = {0xFF0000FFu, 21.0f, 12.0f, float(depths[d])};
            sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, v);
            finish();
            const bool pass = d == 0 ? f.less : d == 1 ? f.equal : f.greater;
            for (int x = 10; x < 21; ++x) {
                EXPECT_EQ(pixel(x, 11) & 0xFFFFFF, pass ? 0x0000FFu : 0u) << f.name << " at depth " << depths[d]
                                                                          << ", x " << x;
                EXPECT_EQ(depthAt(x, 11), pass ? depths[d] : 30000) << f.name << " at depth " << depths[d];
            }
            EXPECT_EQ(pixel(21, 11), 0u);
            EXPECT_EQ(depthAt(21, 11), 30000);
        }
}

// Triangles of one colour take a way of their own (rows handed over in batches, four pixels at a time, the last
// group reaching past a span's end while it stays inside the clip rectangle). Textured with white texels and
// modulated, which leaves every fragment's colour as it is, the same triangles take the general way. Both must leave
// the same colour and depth buffers, beyond the clip rectangle too.
struct OneColourCase {
    const char* name;
    bool depth, blend;
    uint32_t colour;
    int clipRight;
};

struct WhiteTexturedVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};

class OneColour : public Screen {
protected:
    // Draws the vertices (vertex type without texture) of one case in one colour, untextured or textured with white
    // texels, and returns the colour buffer followed by the depth buffer, 512 pixels a row.
    std::vector<uint32_t> draw(const OneColourCase& c, const FlatVertex* shape, int count, int vertexType,
                               bool textured) {
        auto* white = reinterpret_cast<uint32_t*>(vramAt(kFreeOffset));
        for (int i = 0; i < 64; ++i) white[i] = 0xFFFFFFFFu;
        fillPixels(0xFF204060u);
        fillDepth(30000);
        start();
        sceGuScissor(0, 0, c.clipRight, 272);
        if (c.depth) sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(GU_GEQUAL);
        if (c.blend) sceGuEnable(GU_BLEND);
        sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
        sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
        sceGuEnable(GU_ALPHA_TEST);
        if (textured) {
            sceGuEnable(GU_TEXTURE_2D);
            sceGuTexMode(GU_PSM_8888, 0, 0, 0);
            sceGuTexImage(0, 8, 8, 8, white);
            sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
            auto* v = static_cast<WhiteTexturedVertex*>(sceGuGetMemory(count * sizeof(WhiteTexturedVertex)));
            for (int i = 0; i < count; ++i) v[i] = {1.0f, 1.0f, c.colour, shape[i].x, shape[i].y, shape[i].z};
            sceGumDrawArray(GU_TRIANGLES, vertexType | GU_TEXTURE_32BITF, count, nullptr, v);
        } else {
            sceGuDisable(GU_TEXTURE_2D);
            auto* v = static_cast<FlatVertex*>(sceGuGetMemory(count * sizeof(FlatVertex)));
            for (int i = 0; i < count; ++i) v[i] = {c.colour, shape[i].x, shape[i].y, shape[i].z};
            sceGumDrawArray(GU_TRIANGLES, vertexType, count, nullptr, v);
        }
        finish();
        std::vector<uint32_t> buffers;
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 512; ++x) buffers.push_back(pixel(x, y));
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 512; ++x) buffers.push_back(depthAt(x, y));
        return buffers;
    }

    void expectBothWaysAlike(const OneColourCase& c, const FlatVertex* shape, int count, int vertexType) {
        const std::vector<uint32_t> flat = draw(c, shape, count, vertexType, false);
        const std::vector<uint32_t> general = draw(c, shape, count, vertexType, true);
        int changed = 0, differ = 0;
        for (size_t i = 0; i < flat.size(); ++i) {
            changed += i < flat.size() / 2 && flat[i] != 0xFF204060u;
            differ += flat[i] != general[i];
        }
        if (c.colour >> 24)
            EXPECT_GT(changed, 2000) << c.name << ": the triangles must show";
        else
            EXPECT_EQ(changed, 0) << c.name;
        EXPECT_EQ(differ, 0) << c.name;
    }
};

// On the screen: one triangle wider than a shading chunk (256 pixels) whose depth runs across the stored 30000,
// small and thin ones, one with a horizontal edge, and one running past the clip rectangle's right edge.
TEST_F(OneColour, TrianglesOnTheScreenWriteWhatTheGeneralWayWrites) {
    const FlatVertex shape[] = {
        {0, 2.3f, 5.0f, 20000.0f},     {0, 478.6f, 40.2f, 40000.0f},  {0, 30.0f, 130.7f, 30000.0f},
        {0, 200.2f, 140.1f, 35000.0f}, {0, 203.9f, 141.0f, 25000.0f}, {0, 199.5f, 160.4f, 30000.0f},
        {0, 300.0f, 150.0f, 31000.0f}, {0, 340.0f, 150.0f, 29000.0f}, {0, 310.5f, 170.5f, 30000.0f},
        {0, 150.0f, 180.0f, 30500.0f}, {0, 260.0f, 186.5f, 29500.0f}, {0, 190.0f, 262.0f, 30000.0f},
    };
    const OneColourCase cases[] = {
        {"depth test and blending", true, true, 0x80E349FFu, 480},
        {"depth test, no blending", true, false, 0x8000FF00u, 480},
        {"blending, no depth test", false, true, 0x40FF0000u, 480},
        {"clipped at x 203", true, true, 0x80E349FFu, 203},
        {"alpha 0 under the alpha test", true, true, 0x00FFFFFFu, 480},
    };
    for (const auto& c : cases)
        expectBothWaysAlike(c, shape, sizeof shape / sizeof shape[0], GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D);
}

// In view space, a triangle reaching beyond the far end of the depth range: the rows that leave the range drop the
// fragments beyond it, the one-colour way as the general way.
TEST_F(OneColour, TriangleLeavingTheDepthRangeDropsWhatTheGeneralWayDrops) {
    start();
    gamePerspective();
    finish();
    // The near edge lies just before the far end (900 of 1000), the far corner well beyond it (5000): most of the
    // triangle lies beyond the range.
    const FlatVertex shape[] = {
        {0, -1000.0f, -500.0f, -900.0f}, {0, 1000.0f, -500.0f, -900.0f}, {0, 0.0f, 2000.0f, -5000.0f}};
    const OneColourCase c{"beyond the far end", false, true, 0x80E349FFu, 480};
    expectBothWaysAlike(c, shape, 3, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D);
}

// A magnified, turned quad of a texture whose visible texels keep off its border, filtered: with the alpha test
// dropping alpha 0, spans are cut to where visible texels can reach. Without the alpha test, blending alpha 0 leaves
// the screen as it was. Both must give the same screen, pixel for pixel.
TEST_F(FastPaths, CuttingSpansToVisibleTexelsChangesNoPixel) {
    constexpr int kSize = 16;
    std::vector<uint32_t> texels(kSize * kSize, 0x00FFFFFFu);
    for (int y = 3; y < 13; ++y)
        for (int x = 2; x < 12; ++x)
            if ((x + y) % 3 != 0)
                texels[size_t(y) * kSize + x] = 0x80000000u | uint32_t(x * 20) | uint32_t(y * 20) << 8;
    std::memcpy(vramAt(kFreeOffset), texels.data(), texels.size() * 4);

    struct TexturedVertex {
        float u, v;
        uint32_t color;
        float x, y, z;
    };
    const TexturedVertex quad[6] = {{0, 0, 0xFFFFFFFF, 100, 40, 0},     {16, 0, 0xFFFFFFFF, 260, 80, 0},
                                    {0, 16, 0xFFFFFFFF, 60, 200, 0},    {16, 0, 0xFFFFFFFF, 260, 80, 0},
                                    {16, 16, 0xFFFFFFFF, 220, 240, 0}, {0, 16, 0xFFFFFFFF, 60, 200, 0}};
    const struct {
        int wrap, func;
    } states[] = {{GU_CLAMP, GU_TFX_MODULATE}, {GU_REPEAT, GU_TFX_MODULATE}, {GU_CLAMP, GU_TFX_BLEND}};
    for (const auto& state : states) {
        std::vector<uint32_t> screens[2];
        for (int alphaTest = 0; alphaTest < 2; ++alphaTest) {
            fillPixels(0xFF204060u);
            start();
            sceGuEnable(GU_TEXTURE_2D);
            sceGuTexMode(GU_PSM_8888, 0, 0, 0);
            sceGuTexImage(0, kSize, kSize, kSize, vramAt(kFreeOffset));
            sceGuTexFilter(GU_LINEAR, GU_LINEAR);
            sceGuTexWrap(state.wrap, state.wrap);
            sceGuTexFunc(state.func, GU_TCC_RGBA);
            sceGuTexEnvColor(0xFF000000);
            sceGuEnable(GU_BLEND);
            sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
            sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
            if (alphaTest) sceGuEnable(GU_ALPHA_TEST);
            auto* v = static_cast<TexturedVertex*>(sceGuGetMemory(sizeof quad));
            std::memcpy(v, quad, sizeof quad);
            sceGuDrawArray(GU_TRIANGLES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 6,
                           nullptr, v);
            finish();
            for (int y = 0; y < 272; ++y)
                for (int x = 0; x < 480; ++x) screens[alphaTest].push_back(pixel(x, y));
        }
        int changed = 0, differ = 0;
        for (size_t i = 0; i < screens[0].size(); ++i) {
            changed += screens[0][i] != 0xFF204060u;
            differ += screens[0][i] != screens[1][i];
        }
        EXPECT_GT(changed, 2000) << "the quad must show";
        EXPECT_EQ(differ, 0) << "wrap " << state.wrap << ", function " << state.func;
    }
}

// A texture drawn in one list, then rewritten in memory and drawn by the next list, shows its new texels; drawn
// again unchanged, it shows them still.
TEST_F(FastPaths, TextureRewrittenBetweenListsShowsItsNewTexels) {
    struct SpriteVertex {
        float u, v;
        uint32_t color;
        float x, y, z;
    };
    auto drawScaled = [&] {
        start();
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 8, 8, 8, vramAt(kFreeOffset));
        sceGuTexFilter(GU_LINEAR, GU_LINEAR);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
        auto* v = static_cast<SpriteVertex*>(sceGuGetMemory(2 * sizeof(SpriteVertex)));
        v[0] = {0, 0, 0xFFFFFFFF, 10, 10, 0};
        v[1] = {8, 8, 0xFFFFFFFF, 26, 26, 0}; // two pixels a texel: filtered
        sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr,
                       v);
        finish();
    };
    const uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u};
    for (uint32_t colour : colours) {
        auto* texels = reinterpret_cast<uint32_t*>(vramAt(kFreeOffset));
        for (int i = 0; i < 64; ++i) texels[i] = colour;
        drawScaled();
        EXPECT_EQ(pixel(18, 18) & 0xFFFFFFu, colour & 0xFFFFFFu); // drawing keeps the destination alpha
        EXPECT_EQ(pixel(10, 25) & 0xFFFFFFu, colour & 0xFFFFFFu);
    }
}

} // namespace
} // namespace getest
