/*
 * Reproduces the game's sprite drawing on a Canvas. quantised rounds a picture to the 8-bit values
 * a PNG holds. drawSprite maps a texture rectangle onto a screen rectangle pixel by pixel through
 * sampleBilinear, then applies the texture function, alpha test and blending. drawFontText draws a
 * string through drawSprite, one 16 × 16 glyph cell per character.
 */
#include "SpriteSim.h"

#include <cmath>
#include <string_view>

Canvas quantised(const Canvas& source) {
  Canvas out(source.width(), source.height());
  // Clamps to 0..1 before rounding, so 0.5 becomes 128/255.
  auto round8 = [](float v) { return std::round(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f) / 255.0f; };
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const Colour& c = source.at(x, y);
      out.at(x, y) = {round8(c.r), round8(c.g), round8(c.b), round8(c.a)};
    }
  return out;
}

void drawSprite(Canvas& screen, const Canvas& texture, float u, float v, float textureWidth, float textureHeight,
                float x, float y, float width, float height, const Colour& vertex, const SpriteState& state) {
  // A pixel is drawn when its centre lies in [x, x + width): for x = 10.3 the first column is 10,
  // whose centre is 10.5.
  for (int py = static_cast<int>(std::ceil(y - 0.5f)); py + 0.5f < y + height; ++py)
    for (int px = static_cast<int>(std::ceil(x - 0.5f)); px + 0.5f < x + width; ++px) {
      if (!screen.contains(px, py)) continue;
      // The texture coordinate of the pixel centre, scaled from the screen rectangle to
      // textureWidth × textureHeight.
      Colour texel = sampleBilinear(texture, u + (px + 0.5f - x) * textureWidth / width,
                                    v + (py + 0.5f - y) * textureHeight / height);
      Colour fragment;
      if (state.function == TextureFunction::Modulate)
        fragment = {texel.r * vertex.r, texel.g * vertex.g, texel.b * vertex.b, texel.a * vertex.a};
      else  // blend against a black environment colour: the texture's colours inverted
        fragment = {(1 - texel.r) * vertex.r, (1 - texel.g) * vertex.g, (1 - texel.b) * vertex.b, texel.a * vertex.a};
      // Drops fragments whose alpha would round to 0 in 8 bits.
      if (state.alphaTest && fragment.a < 0.5f / 255.0f) continue;
      Colour& dst = screen.at(px, py);
      // Without blending the fragment replaces the colour; the destination's alpha is kept either
      // way.
      float a = state.blending ? fragment.a : 1.0f;
      dst = {fragment.r * a + dst.r * (1 - a), fragment.g * a + dst.g * (1 - a), fragment.b * a + dst.b * (1 - a),
             dst.a};
    }
}

void drawFontText(Canvas& screen, const Canvas& font, const char* text, int x, int y, int size, float alpha) {
  constexpr std::string_view charset = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.";
  for (const char* c = text; *c; ++c, x += size) {
    size_t i = charset.find(*c);
    // Characters outside the charset, lowercase letters among them, draw the space glyph.
    if (i == std::string_view::npos) i = charset.find(' ');
    // Glyphs sit 16 cells to a row: ":" is index 37, so column 5 and row 2, at u 80 and v 32.
    drawSprite(screen, font, static_cast<float>(i % 16 * 16), static_cast<float>(i / 16 * 16), 16, 16,
               static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), static_cast<float>(size),
               {1, 1, 1, alpha});
  }
}
