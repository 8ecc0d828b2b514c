// The engine's drawing rules, one table of small display lists checked pixel by pixel. Expected values come from
// the rules written out here (the texture function, blending, the pixel-centre coverage, the projection), not from
// the engine.
#include "ge_fixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace getest {
namespace {

// One pixel to read back after the list has run; depth is compared against the 16-bit value in the
// depth buffer.
struct Probe {
    int x, y;
    uint32_t rgb;   // expected colour, alpha ignored
    int depth = -1; // expected depth (within 1), when not negative
};

// The name also becomes the test's name; draw runs after the test's clear and before finish(), so
// everything it sets applies to its own drawing.
struct RenderCase {
    const char* name;
    std::function<std::vector<Probe>()> draw; // records into the open list, returns what must be seen
};

// Alpha 0 and all three colour channels 0x20, so the blending cases use one value, 0x20, as the
// destination for red, green and blue.
constexpr uint32_t kBackground = 0x00202020;
// Textures go after the frame and depth buffers; the swizzled copy sits 0x10000 bytes further on,
// well clear of the largest texture here (16 x 16 x 4 = 1024 bytes).
constexpr uint32_t kTexOffset = kFreeOffset;
constexpr uint32_t kSwizzledOffset = kFreeOffset + 0x10000;

struct SpriteVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};

// Records one 2D sprite from two corner vertices kept in the list's own memory. The first table
// case checks that the filled area takes the second vertex's colour.
void sprite(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, uint32_t c0,
            uint32_t c1, float z = 0.0f) {
    auto* v = static_cast<SpriteVertex*>(sceGuGetMemory(2 * sizeof(SpriteVertex)));
    v[0] = {u0, v0, c0, x0, y0, z};
    v[1] = {u1, v1, c1, x1, y1, z};
    sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, v);
}

// Red goes in the low byte, as the 8888 pixels store it, so channel(c, 0) reads red back.
uint32_t rgbOf(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
int channel(uint32_t c, int i) { return int((c >> (8 * i)) & 255); }

// The rules.
int modulate(int fragment, int texel) { return (fragment + 1) * texel / 256; }
// Blend function: the texel mixes fragment and environment per channel, and the +255 rounds up.
// For example, fragment 0x40, texel 0 and env 0x30 give (255 * 64 + 255) / 256 = 64, which is the
// pure fragment.
int textureBlend(int fragment, int texel, int env) { return ((255 - texel) * fragment + texel * env + 255) / 256; }
// Source over destination with alpha 0 to 255, rounded to nearest. For example, source 0xFF at
// alpha 0x40 over 0x20 gives (255 * 64 + 32 * 191 + 127) / 255 = 88.
int alphaBlend(int src, int dst, int alpha) { return (src * alpha + dst * (255 - alpha) + 127) / 255; }

// Puts a width x height 8888 texture at a VRAM offset, plain or swizzled (16-byte x 8-row blocks, row-major).
void putTexture(uint32_t offset, const std::vector<uint32_t>& texels, int width, int height, bool swizzled) {
    uint8_t* dst = vramAt(offset);
    const auto* src = reinterpret_cast<const uint8_t*>(texels.data());
    const int rowBytes = width * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < rowBytes; ++x) {
            // Each 16-byte by 8-row block is stored as 128 consecutive bytes, with blocks ordered
            // left to right and then down. In a 16-wide texture (64-byte rows), byte 20 of row 9
            // is in block 1 + 4 * 1 = 5, at 5 * 128 + 4 + 16 = 660.
            const size_t at = swizzled ? size_t((x / 16) + (rowBytes / 16) * (y / 8)) * 128 + x % 16 + (y % 8) * 16
                                       : size_t(y) * rowBytes + x;
            // The source is always read in plain order, so one vector feeds both layouts.
            dst[at] = src[size_t(y) * rowBytes + x];
        }
}

// Red grows with x and green with y, so for sizes up to 256 no two texels share both red and
// green, and a texel read from the wrong place shows a wrong colour.
std::vector<uint32_t> patternTexture(int width, int height) {
    std::vector<uint32_t> t(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t[size_t(y) * width + x] = 0xFF000000u | rgbOf(x * 255 / width, y * 255 / height, (x * 37 + y * 91) & 255);
    return t;
}

// The buffer width equals the texture width. The last argument of sceGuTexMode selects the
// swizzled layout, so it must match how putTexture wrote the bytes.
void bindTexture(uint32_t offset, int width, int height, bool swizzled) {
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, swizzled ? 1 : 0);
    sceGuTexImage(0, width, height, width, vramAt(offset));
}

// --- Transformed drawing: the game's projection, written out here.
struct Vec4 {
    float x, y, z, w;
};

// The perspective that gamePerspective() loads, applied to a view-space point with identity view
// and model. f is the cotangent of half the 75-degree field, and w = -z. The z row maps the near
// plane (z -0.5) to z/w = -1 and the far plane to 1.
Vec4 project(float x, float y, float z) {
    const float f = 1.0f / std::tan(75.0f * 3.14159265f / 360.0f), aspect = 16.0f / 9.0f, n = 0.5f, fa = 1000.0f;
    return {f / aspect * x, f * y, (fa + n) / (n - fa) * z + 2.0f * fa * n / (n - fa), -z};
}
// The viewport from SetUp: x centred on 240, and y centred on 136 but flipped, so positive y goes
// up the screen.
float screenX(const Vec4& c) { return 240.0f + 240.0f * c.x / c.w; }
float screenY(const Vec4& c) { return 136.0f - 136.0f * c.y / c.w; }
// The depth range 50000 to 10000 gives centre 30000 and scale -20000, so the near plane gets 50000
// and the far plane 10000: nearer means larger depth.
float depthOf(const Vec4& c) { return 30000.0f - 20000.0f * c.z / c.w; }

struct ColorVertex {
    uint32_t color;
    float x, y, z;
};

struct TexturedVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};

// The texture function and blending exist twice in the engine: vector code for groups of four pixels drawn without
// the depth test, scalar code for depth-tested pixels and for the pixels left over after the groups. Their cases run
// both ways on sprites seven pixels wide: one group and three left over.
constexpr int kOddWidth = 7;

// A test that always passes sends pixels through the depth-tested path without rejecting any; when
// off, depth testing stays disabled as it was after the clear.
void depthTest(bool on) {
    if (!on) return;
    sceGuDepthFunc(GU_ALWAYS);
    sceGuEnable(GU_DEPTH_TEST);
}

// An 8 x 2 texture with channels from 0 to 255 and the given alphas, one a column.
std::vector<uint32_t> mixedTexture(const uint8_t (&alphas)[8]) {
    // For texel i (0 to 15): red is 37i mod 256, green is 255 - 17i (reaching 0 at i = 15) and
    // blue is 90i mod 256. Each channel takes many values, and alpha comes from the column.
    std::vector<uint32_t> tex(16);
    for (size_t i = 0; i < tex.size(); ++i)
        tex[i] = uint32_t(alphas[i % 8]) << 24 | rgbOf(int(i * 37 % 256), int(255 - i * 17), int(i * 90 % 256));
    return tex;
}

// Draws the same 7 x 2 texels twice, modulated at x 0 and blended with the environment colour at x
// 10. With u running 0 to 7 across 7 pixels, pixel x samples texel x, so each expected pixel comes
// straight from the rules.
std::vector<Probe> textureFunctionCase(bool depth) {
    const std::vector<uint32_t> tex = mixedTexture({255, 255, 255, 255, 255, 255, 255, 255});
    putTexture(kTexOffset, tex, 8, 2, false);
    bindTexture(kTexOffset, 8, 2, false);
    depthTest(depth);
    const uint32_t color = 0xFF4080C0, env = 0xFF305070;
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sprite(0, 0, kOddWidth, 2, 0, 0, kOddWidth, 2, color, color);
    sceGuTexEnvColor(env);
    sceGuTexFunc(GU_TFX_BLEND, GU_TCC_RGBA);
    sprite(10, 0, 10 + kOddWidth, 2, 0, 0, kOddWidth, 2, color, color);
    std::vector<Probe> probes;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kOddWidth; ++x) {
            // Rows are 8 texels apart, although only 7 columns are drawn.
            const uint32_t t = tex[size_t(y) * 8 + x];
            int m[3], b[3];
            for (int c = 0; c < 3; ++c) {
                // Red, for example, is modulate(0xC0, 74) = 193 * 74 / 256 = 55 for texel 2.
                m[c] = modulate(channel(color, c), channel(t, c));
                b[c] = textureBlend(channel(color, c), channel(t, c), channel(env, c));
            }
            probes.push_back({x, y, rgbOf(m[0], m[1], m[2])});
            probes.push_back({10 + x, y, rgbOf(b[0], b[1], b[2])});
        }
    return probes;
}

// A translucent colour, and translucent texels (modulated by white, so the texel is the source).
std::vector<Probe> blendingCase(bool depth) {
    // Besides the middle alphas, 0x01 and 0 reach the ends where blending barely moves the
    // background or leaves it unchanged.
    const std::vector<uint32_t> tex = mixedTexture({0x10, 0x40, 0x70, 0xA0, 0xD0, 0xF0, 0x01, 0x00});
    putTexture(kTexOffset, tex, 8, 2, false);
    depthTest(depth);
    // Blending is on before either sprite is drawn, so the untextured sprite is blended as well.
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    const uint32_t color = 0x40FF40C0;
    // Texturing is enabled only by the bindTexture below, so this sprite uses its vertex colour,
    // with alpha 0x40.
    sprite(0, 0, kOddWidth, 2, 0, 0, 0, 0, color, color);
    bindTexture(kTexOffset, 8, 2, false);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    sprite(10, 0, 10 + kOddWidth, 2, 0, 0, kOddWidth, 2, 0xFFFFFFFF, 0xFFFFFFFF);
    std::vector<Probe> probes;
    // Every background channel is 0x20, so one value serves as the destination for red, green and
    // blue.
    const int back = channel(kBackground, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kOddWidth; ++x) {
            const uint32_t t = tex[size_t(y) * 8 + x];
            const int a = int(t >> 24);
            // Red, for example, is alphaBlend(0xC0, 0x20, 0x40) = (192 * 64 + 32 * 191 + 127) /
            // 255 = 72.
            probes.push_back({x, y,
                              rgbOf(alphaBlend(0xC0, back, 0x40), alphaBlend(0x40, back, 0x40),
                                    alphaBlend(0xFF, back, 0x40))});
            // Modulating by white leaves the texel unchanged, since modulate(255, t) = 256t / 256
            // = t, and the texel's own alpha drives the blend.
            probes.push_back({10 + x, y,
                              rgbOf(alphaBlend(channel(t, 0), back, a), alphaBlend(channel(t, 1), back, a),
                                    alphaBlend(channel(t, 2), back, a))});
        }
    return probes;
}

// A function-local static is built on first use, so INSTANTIATE_TEST_SUITE_P can size and name the
// suite from it during static initialisation. Each lambda runs only inside its own test.
const std::vector<RenderCase>& cases() {
    static const std::vector<RenderCase> table = {
        {"SpriteCoversPixelCentresAndTakesTheSecondColour",
         [] {
             // Pixel x is covered when x0 <= x + 0.5 < x1, and the same holds for y. That covers
             // columns 10 to 13 (14.5 is an open end) and rows 20 to 23, all in the second
             // vertex's green.
             sprite(10.5f, 20.2f, 14.5f, 23.7f, 0, 0, 0, 0, 0xFF0000FF, 0xFF00FF00);
             return std::vector<Probe>{{10, 20, 0x00FF00}, {13, 23, 0x00FF00}, {14, 20, kBackground},
                                       {9, 20, kBackground}, {10, 24, kBackground}, {10, 19, kBackground}};
         }},
        {"TextureFunctionModulatesAndBlends", [] { return textureFunctionCase(false); }},
        {"TextureFunctionModulatesAndBlendsDepthTested", [] { return textureFunctionCase(true); }},
        {"AlphaTestDropsTransparentTexelsBeforeTheDepthWrite",
         [] {
             // Columns alternate between alpha 0 and alpha 1, eight texels a row.
             std::vector<uint32_t> tex(16);
             // Odd columns get alpha 1 and even columns alpha 0, so the alpha test below (greater
             // than 0) keeps only the odd ones.
             for (size_t i = 0; i < tex.size(); ++i) tex[i] = i % 2 ? 0x01FFFFFFu : 0x00FFFFFFu;
             putTexture(kTexOffset, tex, 8, 2, false);
             bindTexture(kTexOffset, 8, 2, false);
             sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
             sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
             sceGuEnable(GU_ALPHA_TEST);
             sceGuDepthFunc(GU_ALWAYS);
             sceGuEnable(GU_DEPTH_TEST);
             // With the depth test always passing, the kept odd texels write depth 100, while the
             // dropped even ones leave the cleared 0.
             sprite(0, 0, 8, 2, 0, 0, 8, 2, 0xFFFFFFFF, 0xFFFFFFFF, 100.0f);
             sceGuDisable(GU_ALPHA_TEST);
             // Where the alpha test dropped the first sprite the depth stayed 0, so only there this one passes.
             sceGuDepthFunc(GU_EQUAL);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
             sceGuDisable(GU_TEXTURE_2D);
             // With texturing off, this sprite is plain blue, and the EQUAL test lets it through
             // only where the depth is still 0.
             sprite(0, 0, 8, 2, 0, 0, 0, 0, 0xFF0000FF, 0xFF0000FF);
             std::vector<Probe> probes;
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 8; ++x) probes.push_back({x, y, x % 2 ? 0xFFFFFFu : 0x0000FFu});
             return probes;
         }},
        {"BlendingMixesBySourceAlpha", [] { return blendingCase(false); }},
        {"BlendingMixesBySourceAlphaDepthTested", [] { return blendingCase(true); }},
        {"SwizzledTextureDrawsLikeThePlainOne",
         [] {
             const std::vector<uint32_t> tex = patternTexture(16, 16);
             putTexture(kTexOffset, tex, 16, 16, false);
             // Both copies hold the same texels. The modulated sprites at x 100 (swizzled) and x
             // 120 (plain) must therefore match, and the REPLACE sprite at x 140, still bound to
             // the swizzled copy, must show the raw texels.
             putTexture(kSwizzledOffset, tex, 16, 16, true);
             const uint32_t color = 0xFFC08060;
             sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
             bindTexture(kSwizzledOffset, 16, 16, true);
             sprite(100, 100, 116, 116, 0, 0, 16, 16, color, color);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             sprite(140, 100, 156, 116, 0, 0, 16, 16, color, color);
             sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
             bindTexture(kTexOffset, 16, 16, false);
             sprite(120, 100, 136, 116, 0, 0, 16, 16, color, color);
             std::vector<Probe> probes;
             // Rows 0, 3, 6, 9, 12 and 15 fall on both sides of the 8-row block boundary in the
             // swizzled layout.
             for (int y = 0; y < 16; y += 3)
                 for (int x = 0; x < 16; ++x) {
                     const uint32_t t = tex[size_t(y) * 16 + x];
                     const uint32_t modulated = rgbOf(modulate(channel(color, 0), channel(t, 0)),
                                                      modulate(channel(color, 1), channel(t, 1)),
                                                      modulate(channel(color, 2), channel(t, 2)));
                     probes.push_back({100 + x, 100 + y, modulated});
                     probes.push_back({120 + x, 100 + y, modulated});
                     probes.push_back({140 + x, 100 + y, t & 0xFFFFFF});
                 }
             return probes;
         }},
        {"LinearFilteredOneToOneSpriteShowsExactTexels",
         [] {
             const std::vector<uint32_t> tex = patternTexture(8, 8);
             putTexture(kTexOffset, tex, 8, 8, false);
             bindTexture(kTexOffset, 8, 8, false);
             sceGuTexFilter(GU_LINEAR, GU_LINEAR);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             // At one texel per pixel, every pixel centre lands on a texel centre, so linear
             // filtering gives that texel full weight.
             sprite(40, 30, 48, 38, 0, 0, 8, 8, 0xFFFFFFFF, 0xFFFFFFFF);
             std::vector<Probe> probes;
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x) probes.push_back({40 + x, 30 + y, tex[size_t(y) * 8 + x] & 0xFFFFFF});
             return probes;
         }},
        {"LinearFilterBlendsNeighboursHalfway",
         [] {
             // Texels 1 and 3 have red 0xC8 = 200, and the others are black, so the halfway sample
             // is 100 = 0x64.
             const std::vector<uint32_t> tex = {0xFF000000, 0xFF0000C8, 0xFF000000, 0xFF0000C8};
             putTexture(kTexOffset, tex, 2, 2, false);
             bindTexture(kTexOffset, 2, 2, false);
             sceGuTexFilter(GU_LINEAR, GU_LINEAR);
             // Clamping keeps the filter's second neighbour inside the 2 x 2 texture rather than
             // wrapping to the opposite edge.
             sceGuTexWrap(GU_CLAMP, GU_CLAMP);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             // Pixel 0's centre samples u = 1.0: halfway between texel 0 and texel 1.
             sprite(0, 0, 1, 1, 0.5f, 0.5f, 1.5f, 1.5f, 0xFFFFFFFF, 0xFFFFFFFF);
             return std::vector<Probe>{{0, 0, 0x000064}};
         }},
        {"ClampHoldsTheEdgeTexelAndRepeatWraps",
         [] {
             const std::vector<uint32_t> tex = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF};
             putTexture(kTexOffset, tex, 4, 1, false);
             bindTexture(kTexOffset, 4, 1, false);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             sceGuTexWrap(GU_CLAMP, GU_CLAMP);
             // u runs from -2 to 6 across 8 pixels, so pixel x samples texel x - 2. Clamping shows
             // texel 0 for x 0 and 1, and texel 3 from x 5 onwards.
             sprite(0, 0, 8, 1, -2, 0, 6, 1, 0xFFFFFFFF, 0xFFFFFFFF);
             sceGuTexWrap(GU_REPEAT, GU_REPEAT);
             sprite(0, 1, 8, 2, -2, 0, 6, 1, 0xFFFFFFFF, 0xFFFFFFFF);
             std::vector<Probe> probes;
             for (int x = 0; x < 8; ++x) {
                 const int u = x - 2;
                 probes.push_back({x, 0, tex[size_t(u < 0 ? 0 : u > 3 ? 3 : u)] & 0xFFFFFF});
                 // Repeat wraps with u & 3: u = -2 gives texel 2, and u = 4 gives texel 0.
                 probes.push_back({x, 1, tex[size_t(u & 3)] & 0xFFFFFF});
             }
             return probes;
         }},
        {"ScissorClipsSpritesWithExclusiveEnds",
         [] {
             // The end coordinates are exclusive: only columns 20 to 29 and rows 20 to 24 survive,
             // which the probes check on both sides.
             sceGuScissor(20, 20, 30, 25);
             sprite(0, 0, 100, 100, 0, 0, 0, 0, 0xFF00FFFF, 0xFF00FFFF);
             sceGuScissor(0, 0, 480, 272);
             return std::vector<Probe>{{20, 20, 0x00FFFF}, {29, 24, 0x00FFFF}, {30, 24, kBackground},
                                       {29, 25, kBackground}, {19, 20, kBackground}};
         }},
        {"NearerTriangleWinsUnderGreaterOrEqual",
         [] {
             gamePerspective();
             // Larger depth is nearer (see depthOf), and the depth buffer is cleared to 0. GEQUAL
             // therefore lets the near triangle keep its pixels, even though the far one is drawn
             // after it.
             sceGuDepthFunc(GU_GEQUAL);
             sceGuEnable(GU_DEPTH_TEST);
             static const ColorVertex nearTri[3] = {
                 {0xFF0000FF, -0.5f, 0.5f, -2.0f}, {0xFF0000FF, 0.5f, 0.5f, -2.0f}, {0xFF0000FF, 0.0f, -0.5f, -2.0f}};
             static const ColorVertex farTri[3] = {
                 {0xFF00FF00, -1.0f, 1.0f, -3.0f}, {0xFF00FF00, 1.0f, 1.0f, -3.0f}, {0xFF00FF00, 0.0f, -1.0f, -3.0f}};
             static const uint16_t order[3] = {0, 1, 2};
             const int type = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT | GU_TRANSFORM_3D;
             sceGumDrawArray(GU_TRIANGLES, type, 3, order, nearTri);
             sceGumDrawArray(GU_TRIANGLES, type, 3, order, farTri); // drawn later, hidden where the near one is
             const Vec4 centre = project(0.0f, 0.0f, -3.0f);
             const int cx = int(screenX(centre)), cy = int(screenY(centre));
             const int nearDepth = int(std::lround(depthOf(project(0.0f, 0.0f, -2.0f))));
             // The point y = 0.8 at z -3 projects to 0.8 / 3 = 0.27 f, which is above the near
             // triangle's top edge at 0.5 / 2 = 0.25 f. Only the far triangle covers it.
             const int farY = int(screenY(project(0, 0.8f, -3.0f)));
             return std::vector<Probe>{{cx, cy, 0x0000FF, nearDepth},
                                       {cx, farY, 0x00FF00, int(std::lround(depthOf(project(0, 0.8f, -3.0f))))}};
         }},
        {"ClockwiseTriangleIsDrawnCounterClockwiseCulled",
         [] {
             // Winding is judged on screen, where y grows downwards. The first triangle turns
             // right and then down, and the second turns down and then right.
             sceGuFrontFace(GU_CW);
             sceGuEnable(GU_CULL_FACE);
             static const ColorVertex tris[6] = {
                 {0xFFFF0000, 100, 100, 0}, {0xFFFF0000, 140, 100, 0}, {0xFFFF0000, 100, 140, 0},  // clockwise
                 {0xFFFF0000, 200, 100, 0}, {0xFFFF0000, 200, 140, 0}, {0xFFFF0000, 240, 100, 0}}; // counter-clockwise
             sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 6, nullptr, tris);
             return std::vector<Probe>{{105, 105, 0xFF0000}, {205, 105, kBackground}};
         }},
        {"PerspectiveTexturedQuadSamplesPerspectiveCorrectly",
         [] {
             gamePerspective();
             const std::vector<uint32_t> tex = patternTexture(8, 8);
             putTexture(kTexOffset, tex, 8, 8, false);
             bindTexture(kTexOffset, 8, 8, false);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             // The quad leans back from z -1.5 at the bottom to z -4 at the top. The indices split
             // it into two triangles that share the edge from vertex 1 to vertex 3.
             static const TexturedVertex quad[4] = {{0, 0, 0xFFFFFFFF, -1.0f, 1.0f, -4.0f},
                                                    {1, 0, 0xFFFFFFFF, 1.0f, 1.0f, -4.0f},
                                                    {1, 1, 0xFFFFFFFF, 1.0f, -1.0f, -1.5f},
                                                    {0, 1, 0xFFFFFFFF, -1.0f, -1.0f, -1.5f}};
             static const uint16_t indices[6] = {0, 1, 3, 1, 2, 3};
             sceGumDrawArray(GU_TRIANGLES,
                             GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT | GU_TRANSFORM_3D,
                             6, indices, quad);
             // Expected texels: solve for the point of the quad's plane seen through each pixel centre.
             std::vector<Probe> probes;
             // A grid of sample pixels over the quad's area on screen. Points close to the quad's
             // edges or to a texel border are skipped, because rounding could pick a neighbouring
             // texel there.
             for (int py = 60; py < 260; py += 23)
                 for (int px = 150; px < 330; px += 17) {
                     // The quad spans x in [-1, 1] at every depth and runs from (y 1, z -4) to (y -1, z -1.5).
                     // A point at parameter k in [0, 1] along it: y = 1 - 2k, z = -4 + 2.5k.
                     const float f = 1.0f / std::tan(75.0f * 3.14159265f / 360.0f);
                     const float ndcY = (136.0f - (py + 0.5f)) / 136.0f;
                     // ndcY = f * y / -z  =>  f (1 - 2k) = ndcY (4 - 2.5k)
                     const float k = (f - 4.0f * ndcY) / (2.0f * f - 2.5f * ndcY);
                     if (k <= 0.02f || k >= 0.98f) continue;
                     const float z = -4.0f + 2.5f * k;
                     const float ndcX = ((px + 0.5f) - 240.0f) / 240.0f;
                     // Inverts screenX: ndcX = (f / aspect) * x / -z.
                     const float x = ndcX * -z * (16.0f / 9.0f) / f;
                     if (x <= -0.98f || x >= 0.98f) continue;
                     // u runs across the quad's width and v along k; truncating them below picks
                     // the texel.
                     const float u = (x + 1.0f) / 2.0f * 8.0f, v = k * 8.0f;
                     if (std::fabs(u - std::round(u)) < 0.05f || std::fabs(v - std::round(v)) < 0.05f) continue;
                     probes.push_back({px, py, tex[size_t(v) * 8 + size_t(u)] & 0xFFFFFF});
                 }
             // Checks that enough points survive the skips for the case to test anything.
             EXPECT_GT(probes.size(), 20u);
             return probes;
         }},
    };
    return table;
}

class RenderRules : public Screen, public ::testing::WithParamInterface<size_t> {};

TEST_P(RenderRules, PixelsFollowTheRule) {
    const RenderCase& c = cases()[GetParam()];
    start();
    sceGuClearColor(kBackground);
    sceGuClearDepth(0);
    // The clear is part of the list, so each case starts from the background colour and depth 0
    // whatever SetUp filled in.
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    // draw records into the open list and also computes its expectations. finish() must come after
    // it and before any pixel is read.
    const std::vector<Probe> probes = c.draw();
    finish();
    for (const Probe& p : probes) {
        EXPECT_EQ(pixel(p.x, p.y) & 0xFFFFFF, p.rgb) << c.name << " at (" << p.x << ", " << p.y << ")";
        if (p.depth >= 0) {
            // Allows for rounding of the projected depth.
            EXPECT_NEAR(depthAt(p.x, p.y), p.depth, 1) << c.name << " depth at (" << p.x << ", " << p.y << ")";
        }
    }
}

// One test per table entry, named after the entry.
INSTANTIATE_TEST_SUITE_P(Table, RenderRules, ::testing::Range<size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) { return cases()[param.param].name; });

} // namespace
} // namespace getest
