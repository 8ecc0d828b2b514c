/*
 * Rasterises anti-aliased shapes onto a Canvas in two ways. fillShape evaluates a signed-distance
 * function at each pixel centre in an area and converts the distance to coverage with a one-pixel
 * ramp across the edge; the box, circle and polygon distance functions supply such distances.
 * fillPolygon instead counts 4 × 4 even-odd inside tests per pixel over the polygon's bounding
 * box. Both blend the colour into the canvas weighted by coverage.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float smoothstep(float edge0, float edge1, float v) {
  float t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// A pixel centre on the edge gets half coverage; 0.5 or more inside is full, and 0.5 or more
// outside is none.
float coverageOf(float distance) { return clamp01(0.5f - distance); }

float roundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius) {
  // By symmetry this works in one quadrant against the box shrunk by radius, and subtracting
  // radius at the end rounds the corners. With halfWidth 10, radius 3, and a point 12 right of
  // centre on the axis: qx 5, qy -7, so the distance is 5 - 3 = 2.
  float qx = std::fabs(x - cx) - (halfWidth - radius);
  float qy = std::fabs(y - cy) - (halfHeight - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  float inside = std::min(std::max(qx, qy), 0.0f);
  return outside + inside - radius;
}

float circleDistance(float x, float y, float cx, float cy, float radius) {
  return std::hypot(x - cx, y - cy) - radius;
}

void fillShape(Canvas& canvas, const std::function<float(float, float)>& distance,
               const std::function<Colour(float, float)>& shade, PixelArea area) {
  for (int y = std::max(0, area.top); y < std::min(canvas.height(), area.bottom); ++y)
    for (int x = std::max(0, area.left); x < std::min(canvas.width(), area.right); ++x) {
      // Sampled at pixel centres, so an edge through a centre gives half coverage.
      float px = x + 0.5f, py = y + 0.5f;
      float cover = coverageOf(distance(px, py));
      if (cover > 0.0f) canvas.blend(x, y, shade(px, py), cover);
    }
}

PixelArea areaAround(float cx, float cy, float halfSize) {
  // One pixel of margin before and two after, with right and bottom exclusive, so partly covered
  // edge pixels fall inside the area.
  return {static_cast<int>(std::floor(cx - halfSize)) - 1, static_cast<int>(std::floor(cy - halfSize)) - 1,
          static_cast<int>(std::ceil(cx + halfSize)) + 2, static_cast<int>(std::ceil(cy + halfSize)) + 2};
}

namespace {

bool insidePolygon(const std::vector<Point>& points, float x, float y) {
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point& a = points[i];
    const Point& b = points[j];
    // Toggles for each edge that straddles y and crosses it to the right of x. The straddle test
    // ensures a.y != b.y before the division.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

float polygonDistance(const std::vector<Point>& points, float x, float y) {
  float nearest = 1e9f;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point& a = points[i];
    const Point& b = points[j];
    const float ex = b.x - a.x, ey = b.y - a.y;
    // t projects the point onto the edge and is clamped to the segment's ends, so the nearest
    // point may be a vertex.
    const float t = clamp01(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey));
    nearest = std::min(nearest, std::hypot(x - a.x - t * ex, y - a.y - t * ey));
  }
  return insidePolygon(points, x, y) ? -nearest : nearest;
}

void fillPolygon(Canvas& canvas, const std::vector<Point>& points, const Colour& colour, float dx, float dy) {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Point& p : points) {
    minX = std::min(minX, p.x + dx), maxX = std::max(maxX, p.x + dx);
    minY = std::min(minY, p.y + dy), maxY = std::max(maxY, p.y + dy);
  }
  // The offset polygon's bounding box, clamped to the canvas; the int casts truncate toward zero.
  for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(canvas.height() - 1, static_cast<int>(maxY)); ++y)
    for (int x = std::max(0, static_cast<int>(minX)); x <= std::min(canvas.width() - 1, static_cast<int>(maxX)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += insidePolygon(points, x + (sx + 0.5f) / 4.0f - dx, y + (sy + 0.5f) / 4.0f - dy);
      // Coverage is the sampled fraction: 8 of 16 samples inside gives 0.5.
      if (hits) canvas.blend(x, y, colour, hits / 16.0f);
    }
}
