// The bitmap-font drawers, drawn by the real graphics engine from a font of our own whose cells tell which cell
// a pixel came from.
#include "frontend/text.h"

#include "ge/ge_fixture.h"
#include "gfx/texture_cache.h"
#include "gfx/vram_allocator.h"

#include <pspgu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using getest::Screen;

// findGlyph gives the top-left texel of a cell; the space cell (160, 16) also stands in for every
// character outside the charset, including lower case, NUL and bytes above 127.
TEST(FindGlyph, CellOriginsFollowTheCharsetAndUnknownCharactersAreBlank) {
    struct Case {
        char c;
        int u, v;
    } cases[] = {
        {'A', 0, 0},    {'P', 240, 0},  {'Q', 0, 16},   {'Z', 144, 16}, {' ', 160, 16}, {'0', 176, 16},
        {'4', 240, 16}, {'5', 0, 32},   {'9', 64, 32},  {':', 80, 32},  {'.', 96, 32},  {'a', 160, 16},
        {'z', 160, 16}, {'/', 160, 16}, {'(', 160, 16}, {'\0', 160, 16}, {char(0xC9), 160, 16},
    };
    for (const Case& c : cases) {
        int u = -1, v = -1;
        findGlyph(c.c, u, v);
        EXPECT_EQ(u, c.u) << "character " << int(c.c);
        EXPECT_EQ(v, c.v) << "character " << int(c.c);
    }
}

// The results fit 240 - 8n: 31 characters give -8, off the left edge.
TEST(CentredTextX, CentresOnTheScreenWithoutClamping) {
    EXPECT_EQ(centredTextX(0), 240);
    EXPECT_EQ(centredTextX(5), 200);
    EXPECT_EQ(centredTextX(30), 0);
    EXPECT_EQ(centredTextX(31), -8);
}

// A font texture whose every cell is flat: red and blue full, green = 6 x the cell's index; the blank cell is fully
// transparent. A brick texture (id 1) beside it.
class TextDrawing : public Screen {
protected:
    // Opaque black; it can't be mistaken for a glyph pixel, because every glyph pixel has red 255.
    static constexpr uint32_t kBackground = 0xFF000000;

    void SetUp() override {
        Screen::SetUp();
        // The frame and depth buffers come first in video memory, as in the game.
        static void* const frameBuffers = vramAlloc(getest::kFreeOffset);
        ASSERT_EQ(frameBuffers, sceGeEdramGetAddr());
        std::vector<uint32_t> font(256 * 64, 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 256; ++x) {
                // The cell comes from the 16 x 16 grid: texel (40, 20) is cell 1 * 16 + 2 = 18;
                // only the first 48 rows hold the 39 charset cells, and cell 26, the space, stays
                // transparent.
                const int cell = (y / 16) * 16 + x / 16;
                // Green is 6 times the cell index, at most 228 for cell 38, and cellAt divides it
                // back.
                if (cell < 39 && cell != 26) font[size_t(y) * 256 + x] = 0xFFFF00FFu | uint32_t(cell * 6) << 8;
            }
        ASSERT_TRUE(cache.storeTexture(0, {GU_PSM_8888, 256, 64, true}, font.data()));
        std::vector<uint32_t> brick(16 * 16, 0xFF808080u);
        ASSERT_TRUE(cache.storeTexture(1, {GU_PSM_8888, 16, 16, true}, brick.data()));
        // All three drawer families get this cache, so the font (id 0) and the brick (id 1) are
        // the textures they draw from; TearDown clears them again.
        setMenuTextCache(&cache);
        setGameTextCache(&cache);
        setCreditsTextCache(&cache);
        fillPixels(kBackground);
    }
    void TearDown() override {
        setMenuTextCache(nullptr);
        setGameTextCache(nullptr);
        setCreditsTextCache(nullptr);
        Screen::TearDown();
    }

    static uint8_t red(uint32_t p) { return uint8_t(p); }
    static uint8_t green(uint32_t p) { return uint8_t(p >> 8); }
    static uint8_t blue(uint32_t p) { return uint8_t(p >> 16); }
    // The cell index a pixel was drawn from, or -1 for the untouched background.
    int cellAt(int x, int y) const {
        const uint32_t p = pixel(x, y);
        if (p == kBackground) return -1;
        EXPECT_EQ(red(p), 255) << x << "," << y;
        // Dividing green by 6 gives back the cell index exactly for glyphs drawn at full strength.
        return green(p) / 6;
    }

    TextureCache cache;
};

TEST_F(TextDrawing, EachCharacterIsOneCellOfItsSizeAndUnknownOnesLeaveAGap) {
    start();
    beginMenuText();
    drawText("A:.z9", 100, 50, 0xFFFFFFFF, 16);
    drawText("QZ", 20, 120, 0xFFFFFFFF, 8);
    drawText("P", 476, 200, 0xFFFFFFFF, 12); // runs off the right edge, not wrapped
    endMenuText();
    finish();

    // 'A' is cell 0, ':' 37 and '.' 38; 'z' falls on the transparent blank cell (-1), and '9' is
    // 36.
    const int expected[] = {0, 37, 38, -1, 36};
    for (int k = 0; k < 5; ++k) {
        const int x0 = 100 + 16 * k;
        // Corners 0 and 15 check that each glyph fills its whole 16 x 16 cell.
        for (int corner : {0, 15}) {
            EXPECT_EQ(cellAt(x0 + corner, 50 + corner), expected[k]) << "glyph " << k;
        }
    }
    EXPECT_EQ(cellAt(99, 50), -1);
    EXPECT_EQ(cellAt(180, 50), -1);
    EXPECT_EQ(cellAt(100, 66), -1);
    // Size 8: each glyph covers 8 x 8 pixels and the next starts 8 further on.
    EXPECT_EQ(cellAt(20, 120), 16);
    EXPECT_EQ(cellAt(27, 127), 16);
    EXPECT_EQ(cellAt(28, 120), 25);
    EXPECT_EQ(cellAt(35, 127), 25);
    EXPECT_EQ(cellAt(36, 120), -1);
    EXPECT_EQ(cellAt(20, 128), -1);
    // 'P' at x 476 in size 12 covers x 476 to 487, so (479, 211) lies inside it, and nothing
    // appears at x 0.
    EXPECT_EQ(cellAt(479, 211), 15);
    EXPECT_EQ(cellAt(0, 200), -1);
}

TEST_F(TextDrawing, OnlyTheColoursAlphaCountsTheGlyphStaysWhite) {
    start();
    beginMenuText();
    drawText("A", 10, 10, 0x80000000, 16); // half transparent; the black RGB must not tint
    drawText("A", 40, 10, 0xFF0000FF, 16);
    drawGlyph(70, 10, 16, 0, 0x80123456, 16); // one glyph on its own: the cell of B
    endMenuText();
    finish();
    // The vertex alpha is 0x80, so cell 1's green of 6, blended over black, becomes 6 * 128 / 255
    // = 3; blue near 128 shows that the vertex's own blue byte 0x12 did not tint it.
    EXPECT_EQ(green(pixel(78, 18)), 6 * 128 / 255); // cell 1 at half strength
    EXPECT_NEAR(blue(pixel(78, 18)), 128, 2);
    const uint32_t half = pixel(18, 18);
    EXPECT_NEAR(red(half), 128, 2);
    EXPECT_NEAR(blue(half), 128, 2);
    const uint32_t full = pixel(48, 18);
    // An opaque red vertex colour still leaves blue at 255, so only the colour's alpha is used.
    EXPECT_EQ(red(full), 255);
    EXPECT_EQ(blue(full), 255);
}

TEST_F(TextDrawing, MenuBracketSetsAndClearsItsState) {
    start();
    // With the depth test on beforehand, the bracket turns it off for the text and endMenuText
    // turns it back on, while texture, alpha test and blend end up off.
    sceGuEnable(GU_DEPTH_TEST);
    beginMenuText();
    EXPECT_TRUE(sceGuGetStatus(GU_TEXTURE_2D));
    EXPECT_TRUE(sceGuGetStatus(GU_ALPHA_TEST));
    EXPECT_TRUE(sceGuGetStatus(GU_BLEND));
    EXPECT_FALSE(sceGuGetStatus(GU_DEPTH_TEST));
    endMenuText();
    EXPECT_FALSE(sceGuGetStatus(GU_TEXTURE_2D));
    EXPECT_FALSE(sceGuGetStatus(GU_ALPHA_TEST));
    EXPECT_FALSE(sceGuGetStatus(GU_BLEND));
    EXPECT_TRUE(sceGuGetStatus(GU_DEPTH_TEST));
    finish();
}

TEST_F(TextDrawing, GameTextSetsItsOwnStateAndLeavesTheDepthTestAlone) {
    for (bool depth : {false, true}) {
        start();
        sceGuSetStatus(GU_DEPTH_TEST, depth);
        sceGuDisable(GU_TEXTURE_2D);
        // The empty string is drawn first; 'B' (cell 1) then covers 200 to 215 in 16-pixel glyphs,
        // whichever way the depth test was set.
        drawGameText("", 0, 0);
        drawGameText("B", 200, 100);
        EXPECT_FALSE(sceGuGetStatus(GU_TEXTURE_2D));
        EXPECT_FALSE(sceGuGetStatus(GU_ALPHA_TEST));
        EXPECT_FALSE(sceGuGetStatus(GU_BLEND));
        EXPECT_EQ(sceGuGetStatus(GU_DEPTH_TEST), depth);
        sceGuDisable(GU_DEPTH_TEST);
        finish();
        EXPECT_EQ(cellAt(200, 100), 1);
        EXPECT_EQ(cellAt(215, 115), 1);
        EXPECT_EQ(cellAt(216, 100), -1);
    }
}

TEST_F(TextDrawing, CreditsTextChangesNoSwitchAndDrawsOpaqueGlyphs) {
    start();
    // Sets the switches as the credits leave them; drawCreditsText must keep all four as they
    // were.
    sceGuDisable(GU_DEPTH_TEST);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    drawCreditsText("C D", 136, 42);
    EXPECT_TRUE(sceGuGetStatus(GU_TEXTURE_2D));
    EXPECT_TRUE(sceGuGetStatus(GU_ALPHA_TEST));
    EXPECT_TRUE(sceGuGetStatus(GU_BLEND));
    EXPECT_FALSE(sceGuGetStatus(GU_DEPTH_TEST));
    finish();
    EXPECT_EQ(cellAt(136, 42), 2);
    EXPECT_EQ(cellAt(152, 42), -1);
    // In "C D", 'C' is cell 2 at 136, the space leaves 152 to 167 untouched, and 'D', cell 3,
    // starts at 168; y 57 is its bottom row.
    EXPECT_EQ(cellAt(168, 57), 3);
}

TEST_F(TextDrawing, GameSpriteStretchesTheTextureAndKeepsTheWholeColour) {
    start();
    sceGuDisable(GU_DEPTH_TEST);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    // Grey 0x80 modulated by red 0xFF leaves red near 0x80 and green 0; the sprite covers only x
    // 300 to 307 and y 20 to 27.
    drawGameSprite(1, 0xFF0000FF, 300, 20, 8, 16); // the brick's grey, tinted red
    EXPECT_FALSE(sceGuGetStatus(GU_TEXTURE_2D));
    finish();
    EXPECT_NEAR(red(pixel(300, 20)), 0x80, 1);
    EXPECT_EQ(green(pixel(307, 27)), 0);
    EXPECT_EQ(pixel(308, 20), kBackground);
    EXPECT_EQ(pixel(300, 28), kBackground);
}

} // namespace
