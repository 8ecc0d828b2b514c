#pragma once
// Anti-aliased shapes from signed distances (negative inside, in pixels) and supersampled polygons.
#include <functional>
#include <vector>

#include "Canvas.h"

struct Point {
  float x, y;
};

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
// Coverage of a pixel by a shape whose edge lies at distance d from the pixel centre.
float coverageOf(float distance);
// Distance from (x, y) to a box centred at (cx, cy) with the given half sizes and rounded corners.
float roundedBoxDistance(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius);
float circleDistance(float x, float y, float cx, float cy, float radius);

struct PixelArea {
  int left, top, right, bottom;  // right and bottom exclusive
};
// Paints the pixels of the area (the whole canvas by default) with shade(x, y) weighted by the shape's coverage.
void fillShape(Canvas& canvas, const std::function<float(float, float)>& distance,
               const std::function<Colour(float, float)>& shade, PixelArea area = {0, 0, 1 << 20, 1 << 20});
// The pixels within reach of a square of the given half size around (cx, cy).
PixelArea areaAround(float cx, float cy, float halfSize);
// Distance from (x, y) to a closed polygon's outline, negative inside (even-odd rule).
float polygonDistance(const std::vector<Point>& points, float x, float y);
// Fills a closed polygon (even-odd rule), 4 × 4 samples per pixel, offset by (dx, dy).
void fillPolygon(Canvas& canvas, const std::vector<Point>& points, const Colour& colour, float dx = 0, float dy = 0);
