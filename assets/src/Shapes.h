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

// Paints every pixel of the canvas with shade(x, y) weighted by the shape's coverage there.
void fillShape(Canvas& canvas, const std::function<float(float, float)>& distance,
               const std::function<Colour(float, float)>& shade);
// Fills a closed polygon (even-odd rule), 4 × 4 samples per pixel, offset by (dx, dy).
void fillPolygon(Canvas& canvas, const std::vector<Point>& points, const Colour& colour, float dx = 0, float dy = 0);
