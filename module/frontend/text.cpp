#include "frontend/text.h"

#include "gfx/texture_cache.h"

#include <pspgu.h>

#include <cstring>

const char FontCharset[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.";

static_assert(kSpriteVertexFormat == (GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D));

namespace {

constexpr int kFontTextureId = 0;
constexpr int kGlyphTexels = 16; // every glyph cell is 16 x 16 texels
constexpr int kCellsPerRow = 16; // the font texture is 256 texels wide
constexpr int kGameGlyphSize = 16;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

TextureCache* menuTextCache = nullptr;
TextureCache* gameTextCache = nullptr;
TextureCache* creditsTextCache = nullptr;

void bindFrom(TextureCache* cache, int textureId) {
    if (cache) cache->bindTexture(textureId);
}

// The two corners of a glyph's sprite: its 16 x 16-texel cell stretched over size x size pixels, always white.
void placeGlyph(SpriteVertex* corners, float x, float y, float u, float v, uint32_t colour, float size) {
    const uint32_t white = colour | 0x00FFFFFF;
    corners[0] = {u, v, white, x, y, 0.0f};
    corners[1] = {u + kGlyphTexels, v + kGlyphTexels, white, x + size, y + size, 0.0f};
}

// Vertices come from the display list being built, so they live exactly as long as the frame.
SpriteVertex* spriteVertices(int sprites) {
    return static_cast<SpriteVertex*>(sceGuGetMemory(2 * sprites * int(sizeof(SpriteVertex))));
}

// The glyph loop the three drawers share: one sprite per byte, x advancing by the glyph size. A string's sprites go
// to the engine in one draw, so a line costs the engine's set-up once rather than once per character.
void drawGlyphs(const char* text, int x, int y, uint32_t colour, int size) {
    const int count = int(std::strlen(text));
    if (count == 0) return;
    SpriteVertex* vertices = spriteVertices(count);
    if (!vertices) return;
    for (int i = 0; i < count; ++i) {
        int u = 0, v = 0;
        findGlyph(text[i], u, v);
        placeGlyph(vertices + 2 * i, float(x + size * i), float(y), float(u), float(v), colour, float(size));
    }
    sceGuDrawArray(GU_SPRITES, kSpriteVertexFormat, 2 * count, nullptr, vertices);
}

} // namespace

void findGlyph(char c, int& u, int& v) {
    const char* found = c ? std::strchr(FontCharset, c) : nullptr;
    const int i = found ? int(found - FontCharset) : int(std::strchr(FontCharset, ' ') - FontCharset);
    u = (i % kCellsPerRow) * kGlyphTexels;
    v = (i / kCellsPerRow) * kGlyphTexels;
}

void drawGlyph(float x, float y, float u, float v, uint32_t colour, float size) {
    SpriteVertex* vertices = spriteVertices(1);
    if (!vertices) return;
    placeGlyph(vertices, x, y, u, v, colour, size);
    sceGuDrawArray(GU_SPRITES, kSpriteVertexFormat, 2, nullptr, vertices);
}

void setMenuTextCache(TextureCache* cache) { menuTextCache = cache; }
void setGameTextCache(TextureCache* cache) { gameTextCache = cache; }
void setCreditsTextCache(TextureCache* cache) { creditsTextCache = cache; }

void beginMenuText() {
    sceGuDisable(GU_DEPTH_TEST);
    enableTranslucentTexturing();
    sceGuTexWrap(GU_REPEAT, GU_REPEAT);
    sceGuTexFilter(GU_LINEAR, GU_LINEAR);
    bindFrom(menuTextCache, kFontTextureId);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
}

void drawText(const char* text, int x, int y, uint32_t colour, int size) { drawGlyphs(text, x, y, colour, size); }

void endMenuText() {
    disableTranslucentTexturing();
    sceGuEnable(GU_DEPTH_TEST);
}

int centredTextX(int length) { return 240 - 8 * length; }

void drawGameText(const char* text, int x, int y) {
    enableTranslucentTexturing();
    bindFrom(gameTextCache, kFontTextureId);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    drawGlyphs(text, x, y, kOpaqueWhite, kGameGlyphSize);
    disableTranslucentTexturing();
}

void drawCreditsText(const char* text, int x, int y) {
    sceGuTexEnvColor(0xFF000000);
    bindFrom(creditsTextCache, kFontTextureId);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    drawGlyphs(text, x, y, kOpaqueWhite, kGameGlyphSize);
}

void drawGameSprite(int textureId, uint32_t colour, float x, float y, float size, float texSize) {
    sceGuEnable(GU_TEXTURE_2D);
    bindFrom(gameTextCache, textureId);
    SpriteVertex* vertices = spriteVertices(1);
    if (vertices) {
        vertices[0] = {0.0f, 0.0f, colour, x, y, 0.0f};
        vertices[1] = {texSize, texSize, colour, x + size, y + size, 0.0f};
        sceGuDrawArray(GU_SPRITES, kSpriteVertexFormat, 2, nullptr, vertices);
    }
    sceGuDisable(GU_TEXTURE_2D);
}

void enableTranslucentTexturing() {
    sceGuEnable(GU_TEXTURE_2D);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuTexEnvColor(0xFF000000);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
}

void disableTranslucentTexturing() {
    sceGuDisable(GU_BLEND);
    sceGuDisable(GU_ALPHA_TEST);
    sceGuDisable(GU_TEXTURE_2D);
}
