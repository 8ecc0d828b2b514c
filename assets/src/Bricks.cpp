#include <algorithm>

#include "Art.h"
#include "Shapes.h"

namespace {
const Colour white = rgb(255, 255, 255);
}

Canvas paintBrick(const Colour& base) {
  Canvas brick(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int towardLight = std::min(x, y);            // distance to the top or left edge
      int towardDark = std::min(15 - x, 15 - y);   // distance to the bottom or right edge
      int edge = std::min(towardLight, towardDark);
      Colour c;
      if (edge == 0) {
        c = scaled(base, 0.42f);  // a thin dark seam keeps neighbouring bricks apart
      } else if (edge <= 2) {
        bool lit = towardLight < towardDark || (towardLight == towardDark && x + y < 15);
        float depth = edge == 1 ? 1.0f : 0.6f;
        c = lit ? mix(base, white, 0.55f * depth) : scaled(base, 1.0f - 0.42f * depth);
      } else {
        // The face: a gentle slope of light from the top left.
        float t = (x + y - 6) / 18.0f;
        c = mix(mix(base, white, 0.16f), scaled(base, 0.86f), t);
      }
      c.a = 1.0f;
      brick.at(x, y) = c;
    }
  // A small glint in the upper left of the face.
  brick.blend(4, 4, white, 0.55f);
  brick.blend(5, 4, white, 0.3f);
  brick.blend(4, 5, white, 0.3f);
  return brick;
}
