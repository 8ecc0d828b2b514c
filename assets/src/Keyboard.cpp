#include <cmath>
#include <vector>

#include "GlyphRenderer.h"
#include "KeyboardArt.h"
#include "Palette.h"
#include "Shapes.h"

namespace {

const Colour white = rgb(255, 255, 255);

// How one key is drawn: its body and the size and spread of its four characters.
struct KeyLook {
  float halfSize;     // half the body's edge
  float corner;
  float spread;       // from the key's centre to each character's centre
  int glyphPixels;    // font size
  float markScale;    // size of the backspace and space marks
  Colour bodyTop, bodyBottom, rim, ink;
};

const KeyLook restingKey{20.0f, 7.0f, 11.0f, 12, 1.0f, rgb(92, 20, 52, 0.92f), rgb(44, 6, 26, 0.92f),
                         rgb(255, 170, 150, 0.95f), white};
const KeyLook litKey{29.0f, 10.0f, 16.0f, 17, 1.5f, rgb(255, 240, 190), rgb(250, 164, 64),
                     rgb(255, 255, 255), rgb(70, 8, 24)};

// Face positions: Triangle on top, Square left, Cross below, Circle right.
const Point faceOffsets[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};

void paintBody(Canvas& canvas, float cx, float cy, const KeyLook& look) {
  auto body = [&](float x, float y) { return roundedBoxDistance(x, y, cx, cy, look.halfSize, look.halfSize, look.corner); };
  // A soft shadow below the key.
  fillShape(
      canvas, [&](float x, float y) { return body(x, y - 2) - 1.0f; },
      [&](float x, float y) { return rgb(0, 0, 0, 0.45f * smoothstep(-1.0f, 3.0f, -body(x, y - 2))); },
      areaAround(cx, cy + 2, look.halfSize + 1));
  fillShape(canvas, body, [&](float x, float y) {
    float depth = -body(x, y);
    Colour fill = mix(look.bodyTop, look.bodyBottom, clamp01((y - (cy - look.halfSize)) / (2 * look.halfSize)));
    return mix(look.rim, fill, smoothstep(0.8f, 2.0f, depth));
  }, areaAround(cx, cy, look.halfSize));
}

std::vector<Point> backspaceMark(float scale) {
  std::vector<Point> arrow{{-5.5f, 0}, {-1, -4.5f}, {-1, -1.7f}, {5, -1.7f}, {5, 1.7f}, {-1, 1.7f}, {-1, 4.5f}};
  for (Point& p : arrow) p = {p.x * scale, p.y * scale};
  return arrow;
}

std::vector<Point> spaceMark(float scale) {
  std::vector<Point> cup{{-5.8f, -2.6f}, {-4.2f, -2.6f}, {-4.2f, 1.2f}, {4.2f, 1.2f},
                         {4.2f, -2.6f},  {5.8f, -2.6f},  {5.8f, 2.8f},  {-5.8f, 2.8f}};
  for (Point& p : cup) p = {p.x * scale, p.y * scale};
  return cup;
}

// Puts one character with its optical centre at (cx, cy): centred on its ink across, on a shared baseline
// down, so that "-" and "_" or "'" and "," keep their usual heights.
void paintCharacter(Canvas& canvas, char character, float cx, float cy, const KeyLook& look, GlyphRenderer& font) {
  if (character == '\b') {
    fillPolygon(canvas, backspaceMark(look.markScale), look.ink, cx, cy);
    return;
  }
  if (character == ' ') {
    fillPolygon(canvas, spaceMark(look.markScale), look.ink, cx, cy);
    return;
  }
  font.setPixelSize(look.glyphPixels);
  GlyphBitmap glyph = font.render(static_cast<char32_t>(static_cast<unsigned char>(character)));
  const float capHeight = look.glyphPixels * 0.73f;
  int x0 = static_cast<int>(std::lround(cx - glyph.width / 2.0f));
  int y0 = static_cast<int>(std::lround(cy + capHeight / 2.0f)) - glyph.top;
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) canvas.blend(x0 + x, y0 + y, look.ink, glyph.at(x, y));
}

void paintKey(Canvas& canvas, const char (&faces)[4], float cx, float cy, const KeyLook& look, GlyphRenderer& font) {
  paintBody(canvas, cx, cy, look);
  for (int face = 0; face < 4; ++face)
    if (faces[face] != 0)
      paintCharacter(canvas, faces[face], cx + faceOffsets[face].x * look.spread,
                     cy + faceOffsets[face].y * look.spread, look, font);
}

}  // namespace

Canvas paintKeyboard(const KeyboardPage& page, GlyphRenderer& font) {
  Canvas canvas(150, 150, {1, 1, 1, 0});
  // A dark plate under the keys: the keyboard is mostly drawn at half opacity over the board, and the plate
  // quiets the balls behind the characters.
  fillShape(
      canvas, [](float x, float y) { return roundedBoxDistance(x, y, 75, 75, 66, 66, 12); },
      [](float, float) { return rgb(20, 2, 10, 0.85f); });
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      paintKey(canvas, page.keys[row][column], 43.0f * column + 32.0f, 43.0f * row + 32.0f, restingKey, font);
  return canvas;
}

Canvas paintKeyboardHighlight(const KeyboardPage& page, GlyphRenderer& font) {
  Canvas canvas(192, 192, {1, 1, 1, 0});
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      paintKey(canvas, page.keys[row][column], 64.0f * column + 32.0f, 64.0f * row + 32.0f, litKey, font);
  return canvas;
}
