#include <cmath>

#include "Art.h"
#include "Palette.h"
#include "Shapes.h"

namespace {

constexpr int width = 480, height = 272;
const Colour white = rgb(255, 255, 255);
const Colour black = rgb(0, 0, 0);

// Where the games draw: the well (and the COLOR board) and the panel texts with the next-piece preview.
struct Box {
  float left, top, right, bottom;  // edges in pixels, right and bottom exclusive
};
constexpr Box well{128, 8, 352, 264};
constexpr Box panel{364, -8, 470, 206};
constexpr Box preview{374, 161, 418, 201};
constexpr float frameWidth = 4;

float boxDistance(const Box& b, float x, float y, float grow, float radius) {
  return roundedBoxDistance(x, y, (b.left + b.right) / 2, (b.top + b.bottom) / 2, (b.right - b.left) / 2 + grow,
                            (b.bottom - b.top) / 2 + grow, radius);
}

// The backdrop: crimson, brighter up high, with a quiet pattern of diagonal bands and a vignette.
Colour backdrop(float x, float y, float w, float h) {
  float fall = y / h;
  Colour c = mix(mix(palette::crimson, white, 0.05f), scaled(palette::crimson, 0.46f), fall);
  float band = 0.5f + 0.5f * std::sin((x + y * 0.8f) * 0.085f);
  c = mix(c, scaled(c, 0.84f), band * 0.5f);
  float dx = (x - w / 2) / (w * 0.625f), dy = (y - h * 0.44f) / (h * 0.8f);
  c = scaled(c, 1.0f - 0.45f * clamp01(dx * dx + dy * dy));
  c.a = 1;
  return c;
}

// Paints a sunken frame around a box: a soft shadow, a bevelled rim lit from the top left, a dark floor.
void paintRecess(Canvas& canvas, const Box& box, float radius, bool gridLines) {
  fillShape(
      canvas, [&](float x, float y) { return boxDistance(box, x - 2, y - 3, frameWidth + 3, radius + 5) + 0.0f; },
      [&](float x, float y) {
        float depth = -boxDistance(box, x - 2, y - 3, frameWidth + 3, radius + 5);
        return rgb(0, 0, 0, 0.35f * smoothstep(0.0f, 5.0f, depth));
      });
  fillShape(
      canvas, [&](float x, float y) { return boxDistance(box, x, y, frameWidth, radius + frameWidth); },
      [&](float x, float y) {
        float depth = -boxDistance(box, x, y, frameWidth, radius + frameWidth);
        float gx = boxDistance(box, x + 0.5f, y, 0, radius) - boxDistance(box, x - 0.5f, y, 0, radius);
        float gy = boxDistance(box, x, y + 0.5f, 0, radius) - boxDistance(box, x, y - 0.5f, 0, radius);
        float facing = -(gx + gy) * 0.7071f;
        Colour rim = facing > 0 ? mix(palette::frameMid, palette::frameLight, facing) : mix(palette::frameMid, palette::frameDark, -facing);
        // A rounded profile: brightest along the middle of the rim.
        float profile = std::sin(clamp01(depth / frameWidth) * 3.14159f);
        return mix(palette::frameDark, rim, 0.45f + 0.55f * profile);
      });
  fillShape(
      canvas, [&](float x, float y) { return boxDistance(box, x, y, 0, radius); },
      [&](float x, float y) {
        // Darker toward the top and the left, where the rim casts its shadow into the recess.
        float depth = -boxDistance(box, x, y, 0, radius);
        Colour floor = palette::wellFloor;
        floor = mix(scaled(floor, 0.55f), floor, smoothstep(0.0f, 6.0f, depth));
        if (gridLines) {
          // Faint lines every 16 pixels mark the well's cells.
          float cx = std::fmod(x - box.left, 16.0f), cy = std::fmod(y - box.top, 16.0f);
          float line = std::max(1.0f - smoothstep(0.0f, 1.0f, std::min(cx, 16 - cx)),
                                1.0f - smoothstep(0.0f, 1.0f, std::min(cy, 16 - cy)));
          floor = mix(floor, mix(floor, white, 0.035f), line);
        }
        floor.a = 1;
        return floor;
      });
}

// Faint pieces drifting down the empty left side and under the panel: cells of 14 pixels, (column, row) each.
struct GhostPiece {
  float x, y;
  int cells[4][2];
};
constexpr GhostPiece ghostPieces[] = {
    {18, 18, {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},   // T
    {62, 70, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},   // L
    {14, 118, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // O
    {58, 160, {{1, 0}, {2, 0}, {0, 1}, {1, 1}}},  // S
    {20, 206, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},  // I
    {70, 226, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},  // Z
    {388, 226, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}}, // J
};

void paintGhostPieces(Canvas& canvas) {
  for (const GhostPiece& piece : ghostPieces)
    for (const auto& cell : piece.cells) {
      float cx = piece.x + 14.0f * cell[0] + 7, cy = piece.y + 14.0f * cell[1] + 7;
      auto square = [=](float x, float y) { return roundedBoxDistance(x, y, cx, cy, 6.5f, 6.5f, 2.5f); };
      fillShape(canvas, square, [&](float x, float y) {
        float depth = -square(x, y);
        return rgb(255, 190, 180, depth < 1.2f ? 0.16f : 0.05f);
      }, areaAround(cx, cy, 7));
    }
}

}  // namespace

Canvas paintBackdrop(int w, int h) {
  Canvas canvas(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) canvas.at(x, y) = backdrop(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h));
  return canvas;
}

Canvas paintBackground() {
  Canvas canvas = paintBackdrop(width, height);
  paintGhostPieces(canvas);
  paintRecess(canvas, well, 3, true);
  paintRecess(canvas, panel, 3, false);
  // The next-piece preview sits in a small window of its own in the panel.
  fillShape(
      canvas, [](float x, float y) { return boxDistance(preview, x, y, 1, 5); },
      [](float, float) { return mix(palette::frameMid, black, 0.35f); });
  fillShape(
      canvas, [](float x, float y) { return boxDistance(preview, x, y, 0, 4); },
      [](float, float) { return scaled(palette::wellFloor, 0.7f); });
  return canvas;
}
