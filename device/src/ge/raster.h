// Rasterisers: which pixels a triangle or a sprite covers, and the values handed to the span writer there.
#pragma once
#include "pipeline.h"

namespace ge {

// A vertex in screen space. x, y are pixels, z is depth (0..65535 scale); s, t are texel coordinates; q is 1/w for
// perspective-correct texturing (1 elsewhere). Colour channels are 0..255.
struct ScreenVertex {
    float x, y, z;
    float s, t, q;
    float r, g, b, a;
};

struct TriangleSetup {
    bool smooth = false;      // interpolate colour; else the colour of `flat`
    bool perspective = false; // interpolate s/w, t/w, 1/w
    const ScreenVertex* flat = nullptr;
    int cull = 0; // 0: none; 1: cull counter-clockwise on screen (GU_CW front); 2: cull clockwise
    bool linear = false; // filter the texture
};

// Covers the pixels whose centres lie inside the triangle (top-left rule on shared edges).
void rasterTriangle(const Pipeline& p, const TriangleSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1,
                    const ScreenVertex& v2);

// Covers the pixels whose centres lie in [x0, x1) x [y0, y1) of the two corners; colour and depth from the second.
void rasterSprite(const Pipeline& p, bool linear, const ScreenVertex& v0, const ScreenVertex& v1);

// Picks the filter for a primitive showing `texelsPerPixel` texels per screen pixel.
bool useLinearFilter(const EngineState& s, float texelsPerPixel);

} // namespace ge
