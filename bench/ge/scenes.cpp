/*
 * Sets up the Gu state once and then draws one of two repeatable frames per call. setUp lays out
 * video memory, builds the swizzled tile and font textures in VRAM and the background in main
 * memory, and advances the falling pieces to a busy state. introFrame and menuFrame each record a
 * direct display list, finish it, wait for it and swap buffers. Each swap sets drawOffset, which
 * tells menuFrame and memoryFloor where the next frame draws. The pieces move on every drawPieces
 * pass, so intro frames change from call to call, and setUp must run before any frame.
 */
#include "scenes.h"

#include "pspdisplay.h"
#include "pspge.h"
#include "pspgu.h"
#include "pspgum.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace scenes {

namespace {

// Draw buffer at 0 and display buffer at 0x88000 (512 * 272 * 4 bytes). Depth sits at twice that,
// and textures start past depth's 512 * 272 * 2 bytes (0x110000 + 0x44000).
constexpr uint32_t kDepthOffset = 0x110000;
constexpr uint32_t kTextureOffset = 0x154000;

alignas(16) uint32_t setupList[8 * 1024];
alignas(16) uint32_t frameList[64 * 1024];
uint32_t drawOffset = 0;

uint8_t* vram() { return static_cast<uint8_t*>(sceGeEdramGetAddr()); }
// The Gu buffer calls take video-memory offsets in pointer form, not addresses.
void* vramOffset(uint32_t offset) { return reinterpret_cast<void*>(uintptr_t(offset)); }

// --- The prisms: an outline extruded 0.2 deep, front and back faces cut into rectangles of outline points.
struct MeshVertex {
    uint32_t color;
    float x, y, z;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

struct Shape {
    uint32_t color;
    std::vector<float> outline;           // x, y pairs
    std::vector<std::vector<int>> rects;  // four outline points each, clockwise
};

// Front face vertices are 0..n-1 at z 0.1 and back face vertices n..2n-1 at -0.1. The back
// triangles list their corners in the opposite order from the front ones. Each outline edge i to j
// becomes a two-triangle wall. For a 4-point square this gives 8 vertices and 12 triangles (36
// indices).
Mesh extrude(const Shape& s) {
    Mesh m;
    const int n = int(s.outline.size() / 2);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i)
            m.vertices.push_back({s.color, s.outline[2 * i], s.outline[2 * i + 1], side == 0 ? 0.1f : -0.1f});
    auto tri = [&](int a, int b, int c) {
        m.indices.push_back(uint16_t(a));
        m.indices.push_back(uint16_t(b));
        m.indices.push_back(uint16_t(c));
    };
    for (const auto& r : s.rects) {
        tri(r[0], r[1], r[3]);
        tri(r[1], r[2], r[3]);
        tri(n + r[0], n + r[3], n + r[1]);
        tri(n + r[1], n + r[3], n + r[2]);
    }
    for (int i = 0; i < n; ++i) {
        // Wraps so the last outline point joins the first and closes the wall.
        const int j = (i + 1) % n;
        tri(i, n + i, j);
        tri(n + i, n + j, j);
    }
    return m;
}

std::vector<Mesh>& meshes() {
    // Built on the first call and reused afterwards. Each colour's top byte is 0x80, which is half
    // alpha under GU_COLOR_8888.
    static std::vector<Mesh> all = [] {
        const std::vector<Shape> shapes = {
            {0x80FF0000, {-0.1f, 0.4f, 0.1f, 0.4f, 0.1f, -0.4f, -0.1f, -0.4f}, {{0, 1, 2, 3}}},
            {0x8000FF00, {-0.3f, 0.3f, 0.3f, 0.3f, 0.3f, -0.3f, -0.3f, -0.3f}, {{0, 1, 2, 3}}},
            {0x8000FFFF, {-0.2f, 0.2f, 0.4f, 0.2f, 0.4f, 0.0f, 0.2f, 0.0f, 0.2f, -0.2f, 0.0f, -0.2f, 0.0f, 0.0f, -0.2f, 0.0f},
             {{0, 1, 2, 7}, {6, 3, 4, 5}}},
            {0x800190FF, {-0.2f, 0.2f, 0.4f, 0.2f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f, -0.2f, -0.2f, -0.2f, -0.2f, 0.0f},
             {{0, 1, 2, 6}, {6, 3, 4, 5}}},
            {0x80E349FF, {-0.2f, 0.2f, 0.0f, 0.2f, 0.0f, 0.0f, 0.2f, 0.0f, 0.2f, -0.4f, 0.0f, -0.4f, 0.0f, -0.2f, -0.2f, -0.2f},
             {{0, 1, 6, 7}, {2, 3, 4, 5}}},
        };
        std::vector<Mesh> out;
        for (const Shape& s : shapes) out.push_back(extrude(s));
        return out;
    }();
    return all;
}

struct Piece {
    int kind, delay, age;
    float x, y, z;
};

uint32_t randomState = 12345;
// Linear congruential step with a fixed seed, so every run sees the same pieces; the result is in
// 0..479.
int nextRandom() {
    randomState = randomState * 1103515245u + 12345u;
    return int((randomState >> 16) % 480);
}

Piece pieces[100];

// Kind is 0..4 and delay is 60..539 steps. x = n/48 - 5 spans -5 to about 5, and z = n/-96 - 1
// spans -1 to about -6. A draw of 240 gives x 0 and z -3.5. Every piece restarts at y 4.
void resetPiece(Piece& p) {
    p.kind = nextRandom() % 5;
    p.delay = nextRandom() + 60;
    p.age = 0;
    p.x = float(nextRandom()) / 48.0f - 5.0f;
    p.z = float(nextRandom()) / -96.0f - 1.0f;
    p.y = 4.0f;
}

// Runs twice per intro frame, once for each depth layer. Both passes count down delays and move
// and age every piece, whether or not they draw it, so pieces advance two steps per frame.
void drawPieces(bool front) {
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDisable(GU_TEXTURE_2D);
    for (Piece& p : pieces) {
        if (p.delay != 0) {
            --p.delay;
            continue;
        }
        sceGumMatrixMode(GU_MODEL);
        sceGumLoadIdentity();
        const ScePspFVector3 at{p.x, p.y, p.z}, one{1.0f, 1.0f, 1.0f};
        const float toRadians = 0.017453294f;
        // Tumble angles grow with age at 0.45, 0.79 and 1.32 degrees per step, converted to
        // radians.
        const ScePspFVector3 turn{p.age * 0.45f * toRadians, p.age * 0.79f * toRadians, p.age * 1.32f * toRadians};
        sceGumTranslate(&at);
        sceGumScale(&one);
        sceGumRotateXYZ(&turn);
        // Pieces nearer than z -3 fall in the front pass, which comes after the tiles at z -2.5;
        // the rest fall in the back pass.
        if (front == (p.z > -3.0f)) {
            const Mesh& m = meshes()[size_t(p.kind)];
            sceGumDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT, int(m.indices.size()),
                            m.indices.data(), m.vertices.data());
        }
        ++p.age;
        p.y -= 0.015f;
        // A piece that has fallen below -4.5 gets new random values and starts again at the top.
        if (p.y < -4.5f) resetPiece(p);
    }
    sceGuEnable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
}

// --- The tiles: seven 2 x 2 quads with 64 x 64 swizzled letter-like textures.
struct TileVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};

alignas(16) TileVertex tileQuad[4] = {{0, 0, 0xFFFFFFFF, -1, 1, 0},
                                      {1, 0, 0xFFFFFFFF, 1, 1, 0},
                                      {1, 1, 0xFFFFFFFF, 1, -1, 0},
                                      {0, 1, 0xFFFFFFFF, -1, -1, 0}};
const uint16_t tileIndices[6] = {0, 1, 3, 1, 2, 3};
constexpr int kTileTextures = 5;
constexpr uint32_t kTileBytes = 64 * 64 * 4;

// Rearranges bytes into 16-byte by 8-row blocks of 128 bytes each, in row order of blocks. With
// rowBytes 256 there are 16 blocks per band, so the byte at x 20, y 9 goes to block 1 + 16 = 17,
// at 17 * 128 + 4 + 16 = 2196.
void swizzle(uint8_t* dst, const uint8_t* src, int rowBytes, int rows) {
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rowBytes; ++x)
            dst[size_t((x / 16) + (rowBytes / 16) * (y / 8)) * 128 + x % 16 + (y % 8) * 16] =
                src[size_t(y) * rowBytes + x];
}

void makeTileTextures() {
    std::vector<uint32_t> texels(64 * 64);
    for (int t = 0; t < kTileTextures; ++t) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // A thick ring with a bar: opaque strokes on a transparent ground, as a letter would be.
                const int dx = x - 32, dy = y - 32, r2 = dx * dx + dy * dy;
                // The ring lies where the squared radius is between 300 and 800. The vertical
                // bar's x position moves by 4 texels per texture.
                const bool stroke = (r2 > 300 && r2 < 800) || (std::abs(dx - 4 * t + 8) < 4 && std::abs(dy) < 24);
                texels[size_t(y) * 64 + x] = stroke ? 0xFF000000u | uint32_t(0x3060C0 + 0x202020 * t) : 0x00FFFFFFu;
            }
        // Each 64 x 64 RGBA texture takes kTileBytes (16384) and is placed after the previous one.
        swizzle(vram() + kTextureOffset + t * kTileBytes, reinterpret_cast<uint8_t*>(texels.data()), 256, 64);
    }
}

void drawTiles() {
    // Seven tiles share five textures.
    static const int textureOf[7] = {0, 1, 0, 2, 3, 4, 1};
    sceGuEnable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
    // Tile centres run from -2.5 to 2.3 in steps of 0.8.
    float x = -2.5f;
    for (int i = 0; i < 7; ++i, x += 0.8f) {
        sceGuTexMode(GU_PSM_8888, 0, 0, 1);
        sceGuTexImage(0, 64, 64, 64, vram() + kTextureOffset + textureOf[i] * kTileBytes);
        sceGumMatrixMode(GU_MODEL);
        sceGumLoadIdentity();
        const ScePspFVector3 at{x, 0.0f, -2.5f}, size{0.75f, 0.75f, 0.0f};
        sceGumTranslate(&at);
        sceGumScale(&size);
        const int type = GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_INDEX_16BIT;
        // Each tile is drawn twice with the same quad, first with the blend function and then with
        // modulate.
        sceGuTexFunc(GU_TFX_BLEND, GU_TCC_RGBA);
        sceGumDrawArray(GU_TRIANGLES, type, 6, tileIndices, tileQuad);
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGumDrawArray(GU_TRIANGLES, type, 6, tileIndices, tileQuad);
    }
    // Leaves depth testing on and texturing off, the state the front pieces pass expects.
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuDisable(GU_TEXTURE_2D);
}

void perspective() {
    sceGumMatrixMode(GU_PROJECTION);
    sceGumLoadIdentity();
    sceGumPerspective(75.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    sceGumMatrixMode(GU_VIEW);
    sceGumLoadIdentity();
}

// --- The menu: a background picture in main memory and a 256 x 64 font.
constexpr uint32_t kFontOffset = kTextureOffset + kTileTextures * kTileBytes;
uint32_t* background = nullptr;

void makeMenuAssets() {
    // The picture is 480 * 272 * 4 bytes, a multiple of 16, as aligned_alloc needs.
    background = static_cast<uint32_t*>(std::aligned_alloc(16, 480 * 272 * 4));
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x) background[y * 480 + x] = 0xFF000000u | uint32_t((x ^ y) & 0x3F) * 0x010203u;
    std::vector<uint32_t> font(256 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cx = x % 16, cy = y % 16;
            // Each 16 x 16 cell holds a square outline from texel 3 to texel 12.
            const bool ink = (cx >= 3 && cx <= 12 && (cy == 3 || cy == 12)) || (cy >= 3 && cy <= 12 && (cx == 3 || cx == 12));
            font[size_t(y) * 256 + x] = ink ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }
    // A row is 256 texels of 4 bytes, so 1024 bytes. The font sits 5 * 16384 bytes past
    // kTextureOffset.
    swizzle(vram() + kFontOffset, reinterpret_cast<uint8_t*>(font.data()), 1024, 64);
}

struct SpriteVertex {
    float u, v;
    uint32_t color;
    float x, y, z;
};

void glyph(float x, float y, float u, float v) {
    // The vertices are taken from the display list's memory, so they stay valid until the list has
    // run.
    auto* s = static_cast<SpriteVertex*>(sceGuGetMemory(2 * sizeof(SpriteVertex)));
    s[0] = {u, v, 0xFFFFFFFF, x, y, 0.0f};
    // A sprite needs only two corners. This one spans 16 screen pixels and 16 texels.
    s[1] = {u + 16, v + 16, 0xFFFFFFFF, x + 16, y + 16, 0.0f};
    sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, s);
}

void present() {
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    // The swap returns the new draw buffer in pointer form, and the next frame draws there.
    drawOffset = uint32_t(reinterpret_cast<uintptr_t>(sceGuSwapBuffers()));
}

} // namespace

void setUp() {
    sceGuInit();
    sceGuStart(GU_DIRECT, setupList);
    sceGuDrawBuffer(GU_PSM_8888, vramOffset(0), 512);
    sceGuDispBuffer(480, 272, vramOffset(0x88000), 512);
    sceGuDepthBuffer(vramOffset(kDepthOffset), 512);
    // Centres the 480 x 272 viewport on 2048, 2048.
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    // The depth range runs from high to low. With the GEQUAL test and a clear depth of 0, larger
    // depth values win.
    sceGuDepthRange(50000, 10000);
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_SCISSOR_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuFrontFace(GU_CW);
    sceGuEnable(GU_CULL_FACE);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuClearColor(0);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    sceGuDisplay(GU_TRUE);

    makeTileTextures();
    makeMenuAssets();
    for (Piece& p : pieces) resetPiece(p);
    // Run the pieces on to a busy moment: most are falling, spread over the screen, at every depth.
    for (int step = 0; step < 700; ++step)
        for (Piece& p : pieces) {
            // Applies the same step as drawPieces, without drawing, for 700 steps.
            if (p.delay) {
                --p.delay;
                continue;
            }
            ++p.age;
            p.y -= 0.015f;
            if (p.y < -4.5f) resetPiece(p);
        }
    // Tiles in their settled 2 x 2 shape, tilted a little as the wobble leaves them.
    tileQuad[0].y = 1.05f;
    tileQuad[2].x = 0.95f;
}

void introFrame() {
    sceGuStart(GU_DIRECT, frameList);
    sceGuClearColor(0xFF1009B2);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    perspective();
    sceGuAmbient(0xFFFFFFFF);
    sceGuColor(0xFFFFFFFF);
    sceGuTexEnvColor(0xFF000000);
    // Culling is off while the prisms and tiles draw and is turned back on before the frame ends.
    sceGuDisable(GU_CULL_FACE);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    // The order is far pieces, then tiles, then near pieces, so blending layers them from back to
    // front.
    drawPieces(false);
    drawTiles();
    drawPieces(true);
    sceGuDisable(GU_BLEND);
    sceGuDisable(GU_ALPHA_TEST);
    sceGuEnable(GU_CULL_FACE);
    present();
}

void menuFrame() {
    sceGuStart(GU_DIRECT, frameList);
    sceGuClearColor(0xFF1009B2);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    // Copies the 480-wide background into the draw buffer, which is 512 pixels wide.
    sceGuCopyImage(GU_PSM_8888, 0, 0, 480, 272, 480, background, 0, 0, 512, vram() + drawOffset);
    // Makes the copy finish before texturing starts.
    sceGuTexSync();
    perspective();
    // Menu text: 40 glyphs of 16 x 16, blended over the background.
    sceGuEnable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuTexEnvColor(0xFF000000);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    sceGuTexMode(GU_PSM_8888, 0, 0, 1);
    sceGuTexImage(0, 256, 64, 256, vram() + kFontOffset);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    // 40 glyphs in two rows of 20, at x 80 to 384 and y 72 or 92. The texture cells go 16 per row,
    // so glyph 39 reads u 112, v 32.
    for (int i = 0; i < 40; ++i) glyph(float(80 + (i % 20) * 16), float(72 + (i / 20) * 20), float((i % 16) * 16), float((i / 16) * 16));
    sceGuDisable(GU_BLEND);
    sceGuDisable(GU_ALPHA_TEST);
    sceGuDisable(GU_TEXTURE_2D);
    sceGuEnable(GU_DEPTH_TEST);
    present();
}

void memoryFloor() {
    // Touches the same byte counts as the menu frame's clear and copy, but without the GE.
    std::memset(vram() + drawOffset, 0x42, 512 * 272 * 4);
    std::memset(vram() + kDepthOffset, 0, 512 * 272 * 2);
    std::memcpy(vram() + drawOffset, background, 480 * 272 * 4);
}

const uint32_t* shownFrame() {
    void* top = nullptr;
    // Asks for the buffer set for the next frame, which after a swap holds the frame just drawn.
    sceDisplayGetFrameBuf(&top, nullptr, nullptr, PSP_DISPLAY_SETBUF_NEXTFRAME);
    return static_cast<const uint32_t*>(top);
}

} // namespace scenes
