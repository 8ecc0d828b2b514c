#include <string_view>

#include "Art.h"
#include "GlyphRenderer.h"

namespace {

// The glyph order the game's text drawers look characters up in.
constexpr std::string_view charset = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.";
constexpr int cell = 16;
constexpr int baseline = 13;  // capitals stand from row 2 to row 12 of their cell
// A cap height of 11 pixels, drawn wider than the typeface's own proportions so that the letters fill the
// cells of the fixed 16-pixel pitch instead of standing apart.
constexpr int pixelHeight = 15;
constexpr int pixelWidth = 20;

}  // namespace

Canvas paintMenuFont(GlyphRenderer& font) {
  // Transparent texels are white too, so that linear filtering at 12 and 8 pixels never darkens the edges.
  Canvas sheet(256, 64, {1, 1, 1, 0});
  font.setPixelSize(pixelWidth, pixelHeight);
  for (size_t i = 0; i < charset.size(); ++i) {
    if (charset[i] == ' ') continue;
    GlyphBitmap glyph = font.render(static_cast<char32_t>(charset[i]));
    int cellX = static_cast<int>(i % 16) * cell, cellY = static_cast<int>(i / 16) * cell;
    int x0 = cellX + (cell - glyph.width) / 2;
    int y0 = cellY + baseline - glyph.top;
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x) sheet.blend(x0 + x, y0 + y, {1, 1, 1, 1}, glyph.at(x, y));
  }
  return sheet;
}
