#include <algorithm>
#include <cmath>

#include "Art.h"
#include "GlyphRenderer.h"
#include "Shapes.h"

// The intro's logo letters. Their quads stand closer together than they are wide, so each texture holds just
// the letter, with everything around it transparent (the alpha test drops it), and a neighbour's quad never
// hides a letter. The intro draws every letter twice, first with inverted colours and then with its own on top:
// where the texture is opaque only its own colours remain, so the letters are opaque through and through and
// only their outermost edge is soft.

namespace {

const Colour white = rgb(255, 255, 255);
constexpr int outlineRadius = 2;
constexpr int letterPixels = 44;

// The glyph grown by a disc of the given radius.
GlyphBitmap dilated(const GlyphBitmap& glyph, int radius) {
  GlyphBitmap out = glyph;
  out.width += 2 * radius;
  out.height += 2 * radius;
  out.left -= radius;
  out.top += radius;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0.0f);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float best = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          float reach = clamp01(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
          best = std::max(best, reach * glyph.at(x - radius + dx, y - radius + dy));
        }
      out.coverage[y * out.width + x] = best;
    }
  return out;
}

}  // namespace

Canvas paintLetterTile(char32_t letter, const Colour& tile, GlyphRenderer& font) {
  font.setPixelSize(letterPixels);
  GlyphBitmap glyph = font.render(letter);
  GlyphBitmap outline = dilated(glyph, outlineRadius);
  Colour edge = scaled(tile, 0.3f);
  Canvas canvas(64, 64, {edge.r, edge.g, edge.b, 0.0f});

  // Centre the outlined letter in the texture.
  int x0 = (64 - outline.width) / 2;
  int y0 = (64 - outline.height) / 2;
  for (int y = 0; y < outline.height; ++y)
    for (int x = 0; x < outline.width; ++x) canvas.blend(x0 + x, y0 + y, edge, outline.at(x, y));

  const int gx = x0 + outlineRadius, gy = y0 + outlineRadius;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      float cover = glyph.at(x, y);
      if (cover <= 0) continue;
      // Embossed: edges facing the upper left catch the light, those facing the lower right fall into shade.
      float slope = glyph.at(x - 1, y - 1) + glyph.at(x - 2, y - 2) - glyph.at(x + 1, y + 1) - glyph.at(x + 2, y + 2);
      float height = static_cast<float>(y) / glyph.height;
      Colour face = mix(mix(tile, white, 0.35f), scaled(tile, 0.8f), height);
      Colour c = slope < 0 ? mix(face, white, std::min(0.7f, -slope * 0.35f)) : scaled(face, 1.0f - std::min(0.45f, slope * 0.22f));
      canvas.blend(gx + x, gy + y, c, cover);
    }
  return canvas;
}
