#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Palette.h"
#include "Shapes.h"

namespace {

// The icon is laid out on a unit square: a crimson tile holding a dark well of 4 × 4 cells, with a T piece
// falling onto an L piece and a ball resting beside it.
constexpr float wellInset = 0.1f;
constexpr float cell = (1.0f - 2 * wellInset) / 4;

struct Cell {
  int column, row;
};
constexpr Cell fallingT[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
constexpr Cell restingL[] = {{0, 2}, {0, 3}, {1, 3}};

// Paints a texture into a square of the canvas at any size: each pixel averages 4 × 4 samples of the texels
// under it, so the bevels stay sharp when large and blend into their colour when small.
void drawSquare(Canvas& canvas, const Canvas& texture, float left, float top, float size) {
  constexpr int samples = 4;
  const PixelArea area{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                       static_cast<int>(std::ceil(left + size)), static_cast<int>(std::ceil(top + size))};
  for (int y = std::max(0, area.top); y < std::min(canvas.height(), area.bottom); ++y)
    for (int x = std::max(0, area.left); x < std::min(canvas.width(), area.right); ++x) {
      Colour sum{};  // colours weighted by their alpha, and the alpha
      for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
          const float u = (x + (sx + 0.5f) / samples - left) / size;
          const float v = (y + (sy + 0.5f) / samples - top) / size;
          if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
          const Colour& t = texture.at(static_cast<int>(u * texture.width()), static_cast<int>(v * texture.height()));
          sum = {sum.r + t.r * t.a, sum.g + t.g * t.a, sum.b + t.b * t.a, sum.a + t.a};
        }
      if (sum.a <= 0) continue;
      canvas.blend(x, y, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f}, sum.a / (samples * samples));
    }
}

}  // namespace

Canvas paintIcon(int size) {
  const float s = static_cast<float>(size);
  const float middle = s / 2;
  Canvas icon(size, size);

  // The tile: the game's crimson, lit from the top, with rounded corners.
  auto tile = [&](float x, float y) { return roundedBoxDistance(x, y, middle, middle, middle, middle, s * 0.2f); };
  fillShape(icon, tile, [&](float, float y) {
    Colour c = mix(mix(palette::crimson, rgb(255, 255, 255), 0.18f), scaled(palette::crimson, 0.55f), y / s);
    c.a = 1;
    return c;
  });
  // The well, sunk into the tile.
  const float half = middle - wellInset * s;
  auto well = [&](float x, float y) { return roundedBoxDistance(x, y, middle, middle, half, half, s * 0.08f); };
  fillShape(icon, well, [&](float, float y) {
    Colour c = mix(scaled(palette::wellFloor, 0.6f), palette::wellFloor, y / s);
    c.a = 1;
    return c;
  });

  const float origin = wellInset * s, step = cell * s;
  const Canvas yellow = paintBrick(palette::brickYellow);
  const Canvas blue = paintBrick(palette::brickBlue);
  for (const Cell& c : fallingT) drawSquare(icon, yellow, origin + c.column * step, origin + c.row * step, step);
  for (const Cell& c : restingL) drawSquare(icon, blue, origin + c.column * step, origin + c.row * step, step);
  // The ball takes the two columns and rows at the lower right, a little smaller than the space.
  const float inset = step * 0.1f;
  drawSquare(icon, paintBall(palette::ballRed), origin + 2 * step + inset, origin + 2 * step + inset,
             2 * step - 2 * inset);
  return icon;
}
