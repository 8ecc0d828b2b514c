#include "raster.h"

#include <algorithm>
#include <cmath>

namespace ge {

namespace {
// First pixel whose centre is at or right of `edge`.
int firstCentreAtOrAfter(float edge) { return int(std::ceil(double(edge) - 0.5)); }
} // namespace

void rasterSprite(const Pipeline& p, bool linear, const ScreenVertex& v0, const ScreenVertex& v1) {
    const ClipRect& c = p.target.clip;
    const float xmin = std::min(v0.x, v1.x), xmax = std::max(v0.x, v1.x);
    const float ymin = std::min(v0.y, v1.y), ymax = std::max(v0.y, v1.y);
    if (!(xmax - xmin < 16384.0f && ymax - ymin < 16384.0f && std::fabs(xmin) < 16384.0f &&
          std::fabs(ymin) < 16384.0f))
        return; // nothing sane to draw (also catches NaN)
    const int px0 = std::max(firstCentreAtOrAfter(xmin), c.x0), px1 = std::min(firstCentreAtOrAfter(xmax), c.x1);
    const int py0 = std::max(firstCentreAtOrAfter(ymin), c.y0), py1 = std::min(firstCentreAtOrAfter(ymax), c.y1);
    if (px0 >= px1 || py0 >= py1) return;

    // Texture coordinates run from the first corner to the second, whichever way round they lie on screen.
    const float dsdx = (v1.s - v0.s) / (v1.x - v0.x);
    const float dtdy = (v1.t - v0.t) / (v1.y - v0.y);
    // A sprite that maps pixel centres exactly onto texel centres samples with zero weights: nearest gives the same
    // texels without the filter's work.
    const float firstS = v0.s + (float(px0) + 0.5f - v0.x) * dsdx, firstT = v0.t + (float(py0) + 0.5f - v0.y) * dtdy;
    if (linear && std::fabs(dsdx) == 1.0f && std::fabs(dtdy) == 1.0f && firstS - 0.5f == std::floor(firstS - 0.5f) &&
        firstT - 0.5f == std::floor(firstT - 0.5f))
        linear = false;
    SpanStart start{};
    start.z = v1.z;
    start.r = v1.r;
    start.g = v1.g;
    start.b = v1.b;
    start.a = v1.a;
    start.q = 1.0f;
    start.s = firstS;
    start.ds = dsdx;
    if (p.textured && !linear && dsdx == 1.0f && dtdy == 1.0f) {
        const int texX = int(std::floor(firstS)), texY = int(std::floor(firstT));
        if (drawTexturedRect(p, px0, px1, py0, py1, texX, texY, start)) return;
    }
    const SpanWriter write = chooseSpanWriter(p, linear, false, false);
    for (int y = py0; y < py1; ++y) {
        start.t = v0.t + (float(y) + 0.5f - v0.y) * dtdy;
        write(p, y, px0, px1, start);
    }
}

} // namespace ge
