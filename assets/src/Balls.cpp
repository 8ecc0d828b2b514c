#include <cmath>
#include <vector>

#include "Art.h"
#include "Palette.h"
#include "Shapes.h"

namespace {

const Colour white = rgb(255, 255, 255);
constexpr float centre = 16.0f;
constexpr float radius = 15.0f;
constexpr int samplesPerAxis = 4;

struct Vec3 {
  float x, y, z;
};
Vec3 normalised(Vec3 v) {
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}
float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The symbol sits a little below and right of the middle, clear of the window reflection in the upper left.
constexpr float symbolX = 16.4f;
constexpr float symbolY = 16.8f;
// How far the symbol is raised, in pixels, and the width of its bevel: enough for its edges to catch the light
// and cast a shade at 1×, little enough for the ball to stay a glossy ball.
constexpr float reliefHeight = 1.15f;
constexpr float bevel = 0.85f;
constexpr float symbolShade = 0.18f;

float boxDistance(float x, float y, float halfWidth, float halfHeight) {
  return roundedBoxDistance(x, y, 0, 0, halfWidth, halfHeight, 0.6f);
}

// The corners of a regular polygon with count corners or, given an inner radius, of a star with count points,
// around the origin with the first corner straight up.
std::vector<Point> corners(int count, float outer, float inner = 0) {
  std::vector<Point> points;
  const int steps = inner > 0 ? 2 * count : count;
  for (int k = 0; k < steps; ++k) {
    const float angle = -1.5707963f + 6.2831853f * k / steps;
    const float r = inner > 0 && k % 2 ? inner : outer;
    points.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  return points;
}

// Signed distance (pixels) from a point relative to the symbol's centre to the symbol's outline.
float symbolDistance(BallSymbol symbol, float x, float y) {
  static const std::vector<Point> triangle = corners(3, 7.4f);
  static const std::vector<Point> star = corners(5, 7.6f, 3.3f);
  switch (symbol) {
  case BallSymbol::None: return 1e9f;
  case BallSymbol::Ring: return std::fabs(std::hypot(x, y) - 4.6f) - 1.55f;
  case BallSymbol::Triangle: return polygonDistance(triangle, x, y - 0.9f);
  case BallSymbol::Square: return boxDistance(x, y, 4.7f, 4.7f);
  case BallSymbol::Diamond: return (std::fabs(x) + std::fabs(y) - 6.6f) * 0.70710678f;
  case BallSymbol::Star: return polygonDistance(star, x, y - 0.4f);
  case BallSymbol::Cross: return std::min(boxDistance(x, y, 6.3f, 1.9f), boxDistance(x, y, 1.9f, 6.3f));
  }
  return 1e9f;
}

// The symbol's height at a point (pixels): a plateau with a soft bevel.
float symbolHeight(BallSymbol symbol, float x, float y) {
  return reliefHeight * (1.0f - smoothstep(-bevel, bevel, symbolDistance(symbol, x - symbolX, y - symbolY)));
}

struct Relief {
  float slopeX, slopeY;  // per pixel
  float raised;          // 0 off the symbol to 1 on its top
};

Relief reliefAt(BallSymbol symbol, float px, float py) {
  constexpr float step = 0.3f;
  return {(symbolHeight(symbol, px + step, py) - symbolHeight(symbol, px - step, py)) / (2 * step),
          (symbolHeight(symbol, px, py + step) - symbolHeight(symbol, px, py - step)) / (2 * step),
          symbolHeight(symbol, px, py) / reliefHeight};
}

// The lit colour of the sphere at a point inside it (x, y relative to the centre, in radii), its surface tilted by
// the relief's slope. The symbol's top is a shade darker, so that its whole shape reads at 1×, not only the edges
// that face away from the light.
Colour shadeSphere(const Colour& base, float x, float y, Relief relief) {
  const Vec3 light = normalised({-0.55f, -0.65f, 0.75f});
  const Vec3 bounce = normalised({0.5f, 0.7f, 0.3f});
  const Vec3 halfway = normalised({light.x, light.y, light.z + 1.0f});
  const float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
  Vec3 normal = normalised({x - relief.slopeX * z, y - relief.slopeY * z, z});
  float diffuse = std::max(0.0f, dot(normal, light));
  float reflected = std::max(0.0f, dot(normal, bounce));
  float specular = std::pow(std::max(0.0f, dot(normal, halfway)), 48.0f);
  Colour c = scaled(base, (0.26f + 0.86f * diffuse + 0.22f * reflected) * (1.0f - symbolShade * relief.raised));
  c = mix(c, scaled(base, 0.45f), (1.0f - z) * 0.35f);  // the rim turns away and darkens
  c = mix(c, white, std::min(1.0f, specular * 0.95f));
  // A soft window reflection in the upper left gives the glossy look.
  float ex = (x + 0.36f) / 0.30f, ey = (y + 0.42f) / 0.20f;
  float sheen = 1.0f - smoothstep(0.4f, 1.0f, std::sqrt(ex * ex + ey * ey));
  c = mix(c, white, 0.45f * sheen);
  c.a = 1.0f;
  return c;
}

}  // namespace

Canvas paintBall(const Colour& base, BallSymbol symbol) {
  Canvas ball(32, 32, {palette::wellFloor.r, palette::wellFloor.g, palette::wellFloor.b, 0.0f});
  for (int py = 0; py < 32; ++py)
    for (int px = 0; px < 32; ++px) {
      Colour sum{};
      int inside = 0;
      for (int sy = 0; sy < samplesPerAxis; ++sy)
        for (int sx = 0; sx < samplesPerAxis; ++sx) {
          const float sampleX = px + (sx + 0.5f) / samplesPerAxis, sampleY = py + (sy + 0.5f) / samplesPerAxis;
          float x = (sampleX - centre) / radius;
          float y = (sampleY - centre) / radius;
          if (x * x + y * y >= 1.0f) continue;
          Colour c = shadeSphere(base, x, y, reliefAt(symbol, sampleX, sampleY));
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
          ++inside;
        }
      if (!inside) continue;
      const float total = samplesPerAxis * samplesPerAxis;
      // The board is drawn with the alpha test and no blending, so an edge texel shows its colour at full
      // strength: pre-mix the part of it that the sphere does not cover with the well's floor.
      Colour edge{(sum.r + palette::wellFloor.r * (total - inside)) / total,
                  (sum.g + palette::wellFloor.g * (total - inside)) / total,
                  (sum.b + palette::wellFloor.b * (total - inside)) / total, inside / total};
      ball.at(px, py) = edge;
    }
  return ball;
}

Canvas paintBallFrame() {
  Canvas frame(32, 32, {1, 1, 1, 0});
  const Colour glow = rgb(255, 214, 96, 0.55f);
  const Colour core = rgb(255, 252, 230);
  fillShape(
      frame, [](float x, float y) { return std::fabs(circleDistance(x, y, centre, centre, 13.6f)) - 2.6f; },
      [&](float x, float y) {
        float fromRing = std::fabs(circleDistance(x, y, centre, centre, 13.6f));
        return mix(core, glow, smoothstep(0.6f, 2.6f, fromRing));
      });
  return frame;
}

Canvas paintBallSelect() {
  // Drawn at a quarter of its opacity over a ball: a white plate lifts the whole cell, and a dark edge around
  // it keeps the cell's outline visible on light balls too.
  Canvas select(32, 32, {1, 1, 1, 0});
  auto plate = [](float x, float y) { return roundedBoxDistance(x, y, centre, centre, 15.5f, 15.5f, 7.0f); };
  fillShape(select, plate, [&](float x, float y) {
    float depth = -plate(x, y);
    return mix(rgb(0, 0, 0), rgb(255, 255, 255), smoothstep(1.2f, 2.4f, depth));
  });
  return select;
}
