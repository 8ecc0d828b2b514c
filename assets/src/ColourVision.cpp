/*
 * Shows how a colour looks to a viewer with a colour-vision deficiency: each channel goes from
 * sRGB to linear light, is mixed by the 3 × 3 matrix for the chosen ColourVision, and goes back;
 * the canvas overload does this to every pixel of a copy.
 */
#include "ColourVision.h"

#include <algorithm>
#include <cmath>

namespace {

using Matrix = float[3][3];

const Matrix deuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                             {0.280085f, 0.672501f, 0.047413f},
                             {-0.011820f, 0.042940f, 0.968881f}};
const Matrix protanopia = {{0.152286f, 1.052583f, -0.204868f},
                           {0.114503f, 0.786281f, 0.099216f},
                           {-0.003882f, -0.048116f, 1.051998f}};

float toLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }
// The clamp is needed because matrix rows with negative entries can push a channel below 0 and
// their sums can pass 1: pure blue through the deuteranopia first row gives −0.228.
float toDisplay(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Colour simulateColourVision(const Colour& colour, ColourVision vision) {
  // Any value other than Deuteranopia selects the protanopia matrix.
  const Matrix& m = vision == ColourVision::Deuteranopia ? deuteranopia : protanopia;
  const float in[3] = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
  float out[3];
  for (int row = 0; row < 3; ++row) out[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
  return {toDisplay(out[0]), toDisplay(out[1]), toDisplay(out[2]), colour.a};
}

Canvas simulateColourVision(const Canvas& canvas, ColourVision vision) {
  Canvas seen = canvas;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) seen.at(x, y) = simulateColourVision(canvas.at(x, y), vision);
  return seen;
}
