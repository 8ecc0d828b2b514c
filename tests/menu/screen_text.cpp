/*
 * Checks saved 480 x 272 frames against what the menu font should look like drawn over the staged
 * background. Pictures are decoded with the engine's own PNG loader into buffers of a fixed size.
 * onEachGlyphPixel walks the 16 x 16 glyphs of a string and pairs each on-screen pixel with its
 * font texel; shows and showsOver each pass it a check on how that pixel was blended. ink and
 * inkOf reduce a row of cells to '#' and ' ' patterns, for text whose glyph size is not 16.
 * ScreenText loads the font and background once, in its constructor; if either load fails, shows
 * reports a failure instead of reading an empty picture.
 */
#include "screen_text.h"

#include "gfx/texture_cache.h"

#include <cstdlib>

namespace {

// A character's index here is its cell in the font, 16 cells to a row: 'Q' is cell 16, at texel
// (0, 16).
const std::string kCharset = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.";
constexpr int kTolerance = 4; // rounding of the engine's modulate and blend

// Byte c of a pixel: 0 red, 1 green, 2 blue, 3 alpha.
int channel(uint32_t p, int c) { return int((p >> (8 * c)) & 0xFF); }

// Hands each on-screen pixel of the text's 16 x 16 glyphs, with its font texel, to the check; the first failure ends
// the walk.
template <typename Check>
::testing::AssertionResult onEachGlyphPixel(const Picture& font, const std::string& text, int x, int y, Check check) {
    for (size_t k = 0; k < text.size(); ++k) {
        size_t cell = kCharset.find(text[k]);
        // Characters missing from the charset draw the blank space cell, so the walk still checks
        // their area.
        if (cell == std::string::npos) cell = kCharset.find(' ');
        // For ':', cell 37: u = 5 * 16 = 80 and v = 2 * 16 = 32.
        const int u = int(cell % 16) * 16, v = int(cell / 16) * 16;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int px = x + 16 * int(k) + i, py = y + j;
                // Off-screen pixels are skipped, so text that runs past an edge is checked only
                // where it shows.
                if (px < 0 || px >= 480 || py < 0 || py >= 272) continue;
                if (::testing::AssertionResult r = check(px, py, font.at(u + i, v + j)); !r) return r;
            }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

Picture loadPicture(const std::string& path, int width, int height) {
    Picture picture{width, height, std::vector<uint32_t>(size_t(width) * height)};
    // The size is given in bytes; any nonzero result means the file could not be read at this
    // size, and an empty picture comes back.
    if (TextureCache::loadPngImage(path.c_str(), picture.pixels.data(), picture.pixels.size() * 4) != 0) return {};
    return picture;
}

ScreenText::ScreenText(const StagedFolder& stage)
    : font_(loadPicture(stage.file("GAME_Kokmelo/Textures/menufont_01.png"), 256, 64)),
      background_(loadPicture(stage.file("GAME_Kokmelo/Textures/kokmelo_background.png"), 480, 272)) {}

::testing::AssertionResult ScreenText::shows(const Picture& frame, const std::string& text, int x, int y,
                                             int alpha) const {
    if (frame.pixels.empty() || font_.pixels.empty() || background_.pixels.empty())
        return ::testing::AssertionFailure() << "a picture is missing";
    return onEachGlyphPixel(font_, text, x, y, [&](int px, int py, uint32_t texel) -> ::testing::AssertionResult {
        const uint32_t under = background_.at(px, py);
        // Scales the texel's alpha by the drawing alpha: 255 keeps a texel alpha of 255 ((256 *
        // 255) >> 8 = 255), and 128 gives (129 * 255) >> 8 = 128.
        const int sourceAlpha = ((alpha + 1) * channel(texel, 3)) >> 8;
        for (int c = 0; c < 3; ++c) {
            // Source-over blend of the texel colour onto the background pixel beneath it.
            const int want = (channel(texel, c) * sourceAlpha + channel(under, c) * (255 - sourceAlpha)) / 255;
            const int got = channel(frame.at(px, py), c);
            if (std::abs(want - got) > kTolerance)
                return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y << "): pixel ("
                                                     << px << ", " << py << ") channel " << c << " is " << got
                                                     << ", not " << want;
        }
        return ::testing::AssertionSuccess();
    });
}

::testing::AssertionResult ScreenText::showsOver(const Picture& frame, const std::string& text, int x, int y) const {
    if (frame.pixels.empty() || font_.pixels.empty()) return ::testing::AssertionFailure() << "a picture is missing";
    return onEachGlyphPixel(font_, text, x, y, [&](int px, int py, uint32_t texel) -> ::testing::AssertionResult {
        // Only fully opaque texels are checked, because the rest depend on what lies beneath,
        // which showsOver does not look at.
        if (channel(texel, 3) != 255) return ::testing::AssertionSuccess();
        for (int c = 0; c < 3; ++c)
            if (std::abs(channel(frame.at(px, py), c) - channel(texel, c)) > kTolerance)
                return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << ", " << y << "): pixel ("
                                                     << px << ", " << py << ") channel " << c << " is not the glyph's";
        return ::testing::AssertionSuccess();
    });
}

std::string ScreenText::ink(const Picture& frame, int x, int y, int size, int count) const {
    std::string pattern;
    for (int k = 0; k < count; ++k) {
        bool inked = false;
        for (int j = 0; j < size && !inked; ++j)
            for (int i = 0; i < size && !inked; ++i) {
                const int px = x + size * k + i, py = y + j;
                for (int c = 0; c < 3; ++c)
                    inked |= std::abs(channel(frame.at(px, py), c) - channel(background_.at(px, py), c)) > 24;
            }
        pattern += inked ? '#' : ' ';
    }
    return pattern;
}

std::string ScreenText::inkOf(const std::string& text) {
    std::string pattern;
    // Characters outside the charset draw the blank cell, so they map to ' ' like the space.
    for (char c : text) pattern += (c == ' ' || kCharset.find(c) == std::string::npos) ? ' ' : '#';
    return pattern;
}
