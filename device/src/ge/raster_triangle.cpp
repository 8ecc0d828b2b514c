#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ge {

namespace {

constexpr int kSubpixel = 16; // positions snap to 1/16 pixel

int64_t floorDiv(int64_t a, int64_t b) { // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t ceilDiv(int64_t a, int64_t b) { // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// std::lround without the library call: for a float times 16, adding 0.5 in double is exact (or too small to round
// up to the next whole number), so truncating gives the same result.
int64_t roundHalfAway(double x) { return x >= 0 ? int64_t(x + 0.5) : -int64_t(-x + 0.5); }

// A plane f(x, y) = f0 + dx * (x - x0) + dy * (y - y0) through the three vertices' values.
struct Plane {
    double at0, dx, dy;
};

struct Edge {
    int64_t a16; // step of the edge function per pixel to the right
    int64_t b;   // Xb - Xa (multiplies Py - Ya)
    int64_t ya, xa, dyEdge;
    int bias;    // 1 when pixels exactly on this edge belong to the triangle
    // Row walking: floor(-k / |a16|) as quotient and remainder, k being the edge function at pixel 0 of the row;
    // -k falls by b * 16 each row, so both follow by addition alone.
    int64_t q, r, stepQ, stepR, divisor;
    int64_t k; // for horizontal edges
};

} // namespace

void rasterTriangle(const Pipeline& p, const TriangleSetup& setup, const ScreenVertex& v0In, const ScreenVertex& v1In,
                    const ScreenVertex& v2In) {
    const ScreenVertex* v[3] = {&v0In, &v1In, &v2In};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(v[i]->x) < 16384.0f && std::fabs(v[i]->y) < 16384.0f)) return; // also NaN
        X[i] = roundHalfAway(double(v[i]->x) * kSubpixel);
        Y[i] = roundHalfAway(double(v[i]->y) * kSubpixel);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    // y grows downwards, so a positive area is a clockwise turn on screen.
    if (setup.cull == 1 && area < 0) return;
    if (setup.cull == 2 && area > 0) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    const ClipRect& c = p.target.clip;
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Rows whose centre (y + 0.5) can lie inside.
    int y0 = int(std::max<int64_t>(ceilDiv(minY - kSubpixel / 2, kSubpixel), c.y0));
    int y1 = int(std::min<int64_t>(floorDiv(maxY - kSubpixel / 2, kSubpixel) + 1, c.y1));
    if (y0 >= y1) return;

    Edge edges[3];
    for (int i = 0; i < 3; ++i) {
        const int a = i, b = (i + 1) % 3;
        const int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
        // E(P) = dx * (Py - Ya) - dy * (Px - Xa): positive inside. Top and left edges keep their boundary pixels.
        Edge& e = edges[i]; // the walking fields are set below, once the first row is known
        e.a16 = -dy * kSubpixel;
        e.b = dx;
        e.ya = Y[a];
        e.xa = X[a];
        e.dyEdge = dy;
        e.bias = (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0;
    }

    // Attribute planes in pixel units.
    const double x0 = double(X[0]) / kSubpixel, yv0 = double(Y[0]) / kSubpixel;
    const double dx1 = double(X[1] - X[0]) / kSubpixel, dy1 = double(Y[1] - Y[0]) / kSubpixel;
    const double dx2 = double(X[2] - X[0]) / kSubpixel, dy2 = double(Y[2] - Y[0]) / kSubpixel;
    const double det = dx1 * dy2 - dx2 * dy1;
    auto plane = [&](float f0, float f1, float f2) {
        const double d1 = double(f1) - f0, d2 = double(f2) - f0;
        return Plane{f0, (d1 * dy2 - d2 * dy1) / det, (d2 * dx1 - d1 * dx2) / det};
    };
    const Plane pz = plane(v[0]->z, v[1]->z, v[2]->z);
    Plane pr{}, pg{}, pb{}, pa{};
    if (setup.smooth) {
        pr = plane(v[0]->r, v[1]->r, v[2]->r);
        pg = plane(v[0]->g, v[1]->g, v[2]->g);
        pb = plane(v[0]->b, v[1]->b, v[2]->b);
        pa = plane(v[0]->a, v[1]->a, v[2]->a);
    }
    Plane ps{}, pt{}, pq{1.0, 0.0, 0.0};
    // With the same 1/w at every corner (a face square to the view), texture coordinates are affine on screen.
    const bool perspective = setup.perspective && !(v[0]->q == v[1]->q && v[0]->q == v[2]->q);
    if (p.textured) {
        if (perspective) {
            ps = plane(v[0]->s * v[0]->q, v[1]->s * v[1]->q, v[2]->s * v[2]->q);
            pt = plane(v[0]->t * v[0]->q, v[1]->t * v[1]->q, v[2]->t * v[2]->q);
            pq = plane(v[0]->q, v[1]->q, v[2]->q);
        } else {
            ps = plane(v[0]->s, v[1]->s, v[2]->s);
            pt = plane(v[0]->t, v[1]->t, v[2]->t);
        }
    }
    SpanWriter write = chooseSpanWriter(p, setup.linear, setup.smooth, perspective && p.textured);
    // Every covered pixel centre lies inside the triangle, so its depth lies between the corners' (give or take the
    // float rounding of the steps, far below 0.5): with the corners one step inside the depth range, so is every
    // fragment.
    auto wellInside = [&](float z) { return z >= float(p.depthMin + 1) && z <= float(p.depthMax - 1); };
    write.insideRange = wellInside(v[0]->z) && wellInside(v[1]->z) && wellInside(v[2]->z);

    SpanStart start{};
    if (!setup.smooth) {
        start.r = setup.flat->r;
        start.g = setup.flat->g;
        start.b = setup.flat->b;
        start.a = setup.flat->a;
    }
    start.dz = float(pz.dx);
    start.dr = float(pr.dx);
    start.dg = float(pg.dx);
    start.db = float(pb.dx);
    start.da = float(pa.dx);
    start.ds = float(ps.dx);
    start.dt = float(pt.dx);
    start.dq = float(pq.dx);

    // E at pixel px of a row: a16 * px + k, with k the value at px = 0's centre; covered while E + bias > 0.
    // a16 > 0: px > -k / a16, so the span starts at floor(-k / a16) + 1; a16 < 0: px < k / |a16|, so it ends
    // (exclusive) at ceil(k / |a16|) = -floor(-k / |a16|).
    {
        const int64_t py = int64_t(y0) * kSubpixel + kSubpixel / 2;
        for (Edge& e : edges) {
            e.k = e.b * (py - e.ya) - e.dyEdge * (kSubpixel / 2 - e.xa) + e.bias;
            e.q = e.r = e.stepQ = e.stepR = e.divisor = 0;
            if (e.a16 == 0) continue;
            e.divisor = e.a16 > 0 ? e.a16 : -e.a16;
            e.q = floorDiv(-e.k, e.divisor);
            e.r = -e.k - e.q * e.divisor;
            const int64_t fall = e.b * kSubpixel;
            e.stepQ = floorDiv(fall, e.divisor);
            e.stepR = fall - e.stepQ * e.divisor;
        }
    }
    // Rows of one colour are handed over in batches.
    constexpr int kRowBatch = 64;
    FlatRow rows[kRowBatch];
    int rowCount = 0;
    for (int y = y0; y < y1; ++y) {
        int64_t xs = c.x0, xe = c.x1;
        for (Edge& e : edges) {
            if (e.a16 > 0)
                xs = std::max(xs, e.q + 1);
            else if (e.a16 < 0)
                xe = std::min(xe, -e.q);
            else if (e.k <= 0)
                xe = xs;
            // On to the next row.
            e.k += e.b * kSubpixel;
            // Without a branch: the remainder's carry is too irregular to predict.
            e.q -= e.stepQ;
            e.r -= e.stepR;
            const int64_t borrow = e.r >> 63; // -1 when the remainder went below 0
            e.r += e.divisor & borrow;
            e.q += borrow;
        }
        if (xs >= xe) continue;
        const double cx = double(xs) + 0.5 - x0, cy = double(y) + 0.5 - yv0;
        auto at = [&](const Plane& pl) { return float(pl.at0 + pl.dx * cx + pl.dy * cy); };
        if (write.flatRows) {
            rows[rowCount++] = {y, int(xs), int(xe), at(pz)};
            if (rowCount == kRowBatch) {
                write.flatRows(p, write, start, rows, rowCount);
                rowCount = 0;
            }
            continue;
        }
        start.z = at(pz);
        if (setup.smooth) {
            start.r = at(pr);
            start.g = at(pg);
            start.b = at(pb);
            start.a = at(pa);
        }
        if (p.textured) {
            start.s = at(ps);
            start.t = at(pt);
            start.q = at(pq);
        } else {
            start.q = 1.0f;
        }
        write(p, y, int(xs), int(xe), start);
    }
    if (rowCount > 0) write.flatRows(p, write, start, rows, rowCount);
}

} // namespace ge
