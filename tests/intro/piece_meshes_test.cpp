/*
 * Tests each piece mesh as a prism: a front and a back copy of one flat outline, 0.2 apart, whose
 * triangles cover each face and each side rectangle exactly once. Small 2D helpers test whether a
 * point is in a triangle, in the outline or on a segment, and compute areas. The face and side
 * checks pair an area sum with a grid of probe points, because the area alone would miss an
 * overlap that is balanced by a gap.
 */
#include "data/piece_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Point {
    double x, y;
};

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// and zero when all three are in line.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point on an edge gives a zero cross product and so counts as outside; either winding is
// accepted.
bool strictlyInside(Point p, Point a, Point b, Point c) {
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

// Even-odd rule: counts the outline edges that cross the ray from p towards +x, with j trailing i
// so that the last edge closes the outline.
bool insideOutline(Point p, const std::vector<Point>& outline) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point a = outline[i], b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Shoelace formula; the absolute value gives the same result for either winding.
double outlineArea(const std::vector<Point>& outline) {
    double twice = 0;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        twice += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    return std::fabs(twice) / 2;
}

double triangleArea(Point a, Point b, Point c) { return std::fabs(cross(a, b, c)) / 2; }

// True when p is within 1e-6 of the line through a and b and projects onto it between a and b,
// with the same slack.
bool onSegment(Point p, Point a, Point b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length;
    return std::fabs(cross(a, b, p)) / length < 1e-6 && along > -1e-6 && along < length + 1e-6;
}

Point flat(const PieceVertex& v) { return {v.x, v.y}; }

struct Triangle {
    PieceVertex v[3];
};

// Checks that a face's triangles cover the outline exactly once: the areas add up to the outline's, and every probe
// point inside the outline lies in exactly one triangle, every point outside in none. A probe on a triangle's edge
// says nothing and is skipped.
void expectFaceCovered(const std::vector<Triangle>& face, const std::vector<Point>& outline, const char* name) {
    double area = 0;
    for (const Triangle& t : face) area += triangleArea(flat(t.v[0]), flat(t.v[1]), flat(t.v[2]));
    EXPECT_NEAR(area, outlineArea(outline), 1e-6) << name;

    int wrong = 0;
    for (int i = 0; i < 46; ++i)
        for (int j = 0; j < 52; ++j) {
            // A 46 × 52 grid reaching from about −0.49 to 0.49 on both axes; the mesh is not
            // probed outside it.
            const Point p{-0.5 + 0.0123 + i * 0.0217, -0.5 + 0.0071 + j * 0.0193};
            int covers = 0;
            bool onEdge = false;
            for (const Triangle& t : face) {
                const Point a = flat(t.v[0]), b = flat(t.v[1]), c = flat(t.v[2]);
                onEdge = onEdge || onSegment(p, a, b) || onSegment(p, b, c) || onSegment(p, c, a);
                covers += strictlyInside(p, a, b, c);
            }
            if (onEdge) continue;
            if (covers != (insideOutline(p, outline) ? 1 : 0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << name << ": probe points covered not exactly once";
}

// Each edge of the outline gives a side rectangle 0.2 deep; the side triangles lying in its plane must cover it
// exactly once.
void expectSidesCovered(const std::vector<Triangle>& sides, const std::vector<Point>& outline) {
    double area = 0, perimeter = 0;
    for (size_t e = 0; e < outline.size(); ++e) {
        const Point a = outline[e], b = outline[(e + 1) % outline.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        perimeter += length;
        const Point along{(b.x - a.x) / length, (b.y - a.y) / length};
        // A point of the side in the side's own plane: distance along the edge's line, and depth.
        auto inPlane = [&](const PieceVertex& v) {
            return Point{(v.x - a.x) * along.x + (v.y - a.y) * along.y, v.z};
        };
        std::vector<Triangle> onSide;
        for (const Triangle& t : sides) {
            bool onLine = true;
            // A side triangle belongs to this edge when all three of its corners lie on the edge's
            // line, seen from above.
            for (const PieceVertex& v : t.v) onLine = onLine && std::fabs(cross(a, b, flat(v))) < 1e-6;
            if (onLine) onSide.push_back(t);
        }
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 3; ++j) {
                // Probes a 7 × 3 grid over the rectangle, spanning its length and −0.1 to 0.1 in
                // depth, offset so that no probe lies on its border.
                const Point p{length * (i + 0.43) / 7, -0.1 + 0.2 * (j + 0.37) / 3};
                int covers = 0;
                for (const Triangle& t : onSide)
                    covers += strictlyInside(p, inPlane(t.v[0]), inPlane(t.v[1]), inPlane(t.v[2]));
                EXPECT_EQ(covers, 1) << "side " << e << " at " << p.x << ", " << p.y;
            }
    }
    // Adds up the 3D triangle areas as half each cross product's length. A triangle on no side, or
    // a side covered twice, pushes the total above perimeter × 0.2.
    for (const Triangle& t : sides) {
        const double abx = t.v[1].x - t.v[0].x, aby = t.v[1].y - t.v[0].y, abz = t.v[1].z - t.v[0].z;
        const double acx = t.v[2].x - t.v[0].x, acy = t.v[2].y - t.v[0].y, acz = t.v[2].z - t.v[0].z;
        area += std::hypot(aby * acz - abz * acy, abz * acx - abx * acz, abx * acy - aby * acx) / 2;
    }
    EXPECT_NEAR(area, perimeter * 0.2, 1e-6) << "the side triangles cover more than the sides";
}

TEST(PieceMeshes, EveryShapeIsAPrismWhoseFacesAreCoveredExactlyOnce) {
    const struct {
        int vertices, indices;
        uint32_t colour;
    } shapes[kPieceKindCount] = {
        {8, 36, 0x80FF0000}, {8, 36, 0x8000FF00}, {16, 72, 0x8000FFFF}, {14, 60, 0x800190FF}, {16, 72, 0x80E349FF},
    };
    for (int kind = 0; kind < kPieceKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const PieceMesh& mesh = kPieceMeshes[kind];
        ASSERT_EQ(mesh.vertexCount, shapes[kind].vertices);
        ASSERT_EQ(mesh.indexCount, shapes[kind].indices);
        // The first n vertices form the front outline and the next n the back one, with vertex i
        // matching vertex n + i.
        const int n = mesh.vertexCount / 2;
        std::vector<Point> outline;
        for (int i = 0; i < n; ++i) {
            const PieceVertex& front = mesh.vertices[i];
            const PieceVertex& back = mesh.vertices[n + i];
            EXPECT_EQ(front.colour, shapes[kind].colour);
            EXPECT_EQ(back.colour, shapes[kind].colour);
            EXPECT_EQ(front.z, 0.1f);
            EXPECT_EQ(back.z, -0.1f);
            EXPECT_EQ(front.x, back.x);
            EXPECT_EQ(front.y, back.y);
            outline.push_back(flat(front));
        }

        std::vector<Triangle> front, back, sides;
        // Each group of three indices makes one triangle. It goes to the front face when all three
        // corners have z > 0, to the back when none do, and to the sides for any mix.
        for (int i = 0; i < mesh.indexCount; i += 3) {
            Triangle t;
            int onFront = 0;
            for (int c = 0; c < 3; ++c) {
                ASSERT_LT(mesh.indices[i + c], mesh.vertexCount);
                t.v[c] = mesh.vertices[mesh.indices[i + c]];
                onFront += t.v[c].z > 0;
            }
            (onFront == 3 ? front : onFront == 0 ? back : sides).push_back(t);
        }
        expectFaceCovered(front, outline, "front");
        expectFaceCovered(back, outline, "back");
        expectSidesCovered(sides, outline);
    }
}

} // namespace
