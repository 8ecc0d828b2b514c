/*
 * Holds colours as straight-alpha floats and turns them into bytes only in rgba8. blend is the one
 * painting step, and draw feeds it scaled source texels. sampleBilinear only reads texels, with
 * the edges clamped, and paints nothing.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Colour rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Colour mix(const Colour& from, const Colour& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Colour scaled(const Colour& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, const Colour& colour, float coverage) {
  if (!contains(x, y)) return;
  float srcA = std::clamp(colour.a * coverage, 0.0f, 1.0f);
  // Returning here also keeps outA above zero for the divisions below. Example: srcA 0.5 over
  // dst.a 1 gives outA 1 and keep 0.5, an even mix; over dst.a 0 it gives outA 0.5 and keep 0, so
  // only the source colour remains.
  if (srcA <= 0.0f) return;
  Colour& dst = at(x, y);
  float outA = srcA + dst.a * (1.0f - srcA);
  // Straight alpha: weigh the destination's colour by what of it still shows through.
  float keep = dst.a * (1.0f - srcA);
  dst.r = (colour.r * srcA + dst.r * keep) / outA;
  dst.g = (colour.g * srcA + dst.g * keep) / outA;
  dst.b = (colour.b * srcA + dst.b * keep) / outA;
  dst.a = outA;
}

void Canvas::draw(const Canvas& source, int x, int y, int scale) {
  // Each destination pixel reads texel (sx / scale, sy / scale), so at scale 2 pixels 0 and 1
  // share texel 0; blend drops any pixel that falls off the canvas.
  for (int sy = 0; sy < source.height() * scale; ++sy)
    for (int sx = 0; sx < source.width() * scale; ++sx) blend(x + sx, y + sy, source.at(sx / scale, sy / scale));
}

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Colour& c = pixels_[i];
    // Transparent texels keep their colour: linear filtering mixes it into the visible edge.
    out[i * 4 + 0] = byte(c.r);
    out[i * 4 + 1] = byte(c.g);
    out[i * 4 + 2] = byte(c.b);
    out[i * 4 + 3] = byte(c.a);
  }
  return out;
}

Colour sampleBilinear(const Canvas& source, float u, float v) {
  // Example: u = 3.75 gives fx 3.25, x0 3 and tx 0.25, a quarter of the way from texel 3 to texel
  // 4; u = 3.5 reads texel 3 alone.
  float fx = u - 0.5f, fy = v - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto texel = [&](int x, int y) {
    return source.at(std::clamp(x, 0, source.width() - 1), std::clamp(y, 0, source.height() - 1));
  };
  return mix(mix(texel(x0, y0), texel(x0 + 1, y0), tx), mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx), ty);
}
