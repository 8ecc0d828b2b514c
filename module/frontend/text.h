// Every text of the game comes from one bitmap font of 16 x 16-texel glyph cells, one sprite per character.
#pragma once
#include <cstdint>

class TextureCache;

// The vertex of every 2D sprite: a sprite is two of them, top-left and bottom-right corner, in screen pixels.
struct SpriteVertex {
    float u, v; // texel coordinates
    uint32_t colour; // ABGR
    float x, y, z;
};
static_assert(sizeof(SpriteVertex) == 24);
// GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D
constexpr int kSpriteVertexFormat = 0x80019F;

// The characters of the font, in glyph order.
extern const char FontCharset[];

// Texel origin of a character's glyph cell; a character the font lacks yields the blank (space) cell.
void findGlyph(char c, int& u, int& v);
// One glyph sprite; only the alpha byte of colour counts, the glyph is always white.
void drawGlyph(float x, float y, float u, float v, uint32_t colour, float size);

// The texture caches the three drawers take their font (texture id 0) and sprites from. The menu sets its own cache
// for the menu text at load; the play screen and the credits hand theirs every frame.
void setMenuTextCache(TextureCache* cache);
void setGameTextCache(TextureCache* cache);
void setCreditsTextCache(TextureCache* cache);

// Menu text: the caller brackets drawText calls with beginMenuText / endMenuText.
void beginMenuText();
void drawText(const char* text, int x, int y, uint32_t colour, int size);
void endMenuText();
// x at which a string of length 16-pixel glyphs is centred on the 480-pixel screen (not clamped).
int centredTextX(int length);

// In-game text: sets and clears its own state; opaque white, 16-pixel glyphs.
void drawGameText(const char* text, int x, int y);
// Credits text: texture function and font binding only; opaque white, 16-pixel glyphs.
void drawCreditsText(const char* text, int x, int y);
// One square sprite of a texture of the game cache (bricks, balls); blending and texture function are the caller's.
void drawGameSprite(int textureId, uint32_t colour, float x, float y, float size, float texSize);

// Textured drawing whose transparent texels are dropped and whose half-transparent ones blend over the frame, and
// the end of it: the state the drawers (and the keyboard's images) set around their sprites.
void enableTranslucentTexturing();
void disableTranslucentTexturing();
