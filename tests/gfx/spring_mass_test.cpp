// The spring-mass step: free fall, drag, pinned points, a square at rest, and the intro's crumpled tile settling.
#include "gfx/spring_mass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The point starts zero-initialised, so velocity, force and pinned are all 0 apart from what is
// set here.
MassPoint pointAt(float x, float y, float z, float mass = 1.0f) {
    MassPoint p{};
    p.mass = mass;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// The springs of one logo tile: sides 2, diagonals 2 sqrt 2.
const Spring kTileSprings[6] = {
    {0, 1, 0.075f, 0.01f, 2.0f},       {0, 2, 0.075f, 0.01f, 2.8284271f}, {0, 3, 0.075f, 0.01f, 2.0f},
    {1, 2, 0.075f, 0.01f, 2.0f},       {1, 3, 0.075f, 0.01f, 2.8284271f}, {2, 3, 0.075f, 0.01f, 2.0f},
};
// No gravity and drag 0.05, going by the tests below: the first field pulls along -z, the second
// gives a force of minus that factor times the velocity.
constexpr SpringEnvironment kTileEnvironment{0.0f, 0.05f};

// Plain Euclidean distance between two points.
float distance(const MassPoint& a, const MassPoint& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// With g 2 and dt 0.1 the point ends with vz -0.2 and z 2.99, i.e. 3 - g*dt*dt/2, with x and y
// unchanged.
TEST(SpringMass, AFreePointFallsUnderGravity) {
    const float g = 2.0f, dt = 0.1f;
    MassPoint p = pointAt(1, 2, 3);
    springStep(&p, 1, {g, 0.0f}, nullptr, 0, dt);
    EXPECT_FLOAT_EQ(p.vz, -g * dt);
    EXPECT_FLOAT_EQ(p.z, 3 - g * dt * dt / 2);
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
}

// Drag 0.5 on velocity (2, -4, 1) gives force (-1, 2, -0.5).
TEST(SpringMass, DragOpposesVelocity) {
    MassPoint p = pointAt(0, 0, 0);
    p.vx = 2;
    p.vy = -4;
    p.vz = 1;
    accumulateForces(&p, 1, {0.0f, 0.5f}, nullptr, 0);
    EXPECT_FLOAT_EQ(p.fx, -1);
    EXPECT_FLOAT_EQ(p.fy, 2);
    EXPECT_FLOAT_EQ(p.fz, -0.5f);
}

// Length 3 against rest length 2 is a stretch of 1, times stiffness 1, giving force 1 on each end
// toward the other.
TEST(SpringMass, AStretchedSpringPullsItsEndsTogether) {
    MassPoint points[2] = {pointAt(0, 0, 0), pointAt(3, 0, 0)};
    const Spring spring{0, 1, 1.0f, 0.0f, 2.0f};
    accumulateForces(points, 2, {0.0f, 0.0f}, &spring, 1);
    EXPECT_FLOAT_EQ(points[0].fx, 1);
    EXPECT_FLOAT_EQ(points[1].fx, -1);
}

// Gravity, drag and a spring stretched by 3 all leave the pinned point's forces at zero; the step
// then moves it by 1 * 0.1 = 0.1 and leaves its velocity at 1.
TEST(SpringMass, APinnedPointFeelsNothingAndKeepsItsVelocity) {
    MassPoint points[2] = {pointAt(0, 0, 0), pointAt(5, 0, 0)};
    points[0].pinned = 1;
    points[0].vx = 1;
    const Spring spring{0, 1, 1.0f, 0.5f, 2.0f};
    accumulateForces(points, 2, {9.8f, 0.3f}, &spring, 1);
    EXPECT_EQ(points[0].fx, 0);
    EXPECT_EQ(points[0].fy, 0);
    EXPECT_EQ(points[0].fz, 0);

    springStep(points, 2, {9.8f, 0.3f}, &spring, 1, 0.1f);
    EXPECT_FLOAT_EQ(points[0].vx, 1);
    EXPECT_FLOAT_EQ(points[0].x, 0.1f) << "it still moves by the velocity it has";
}

// Sides of 2 and diagonals of 2 sqrt 2 match every rest length, so no spring pulls; with no
// gravity, z stays exactly 0.
TEST(SpringMass, ASquareAtRestStaysAtRest) {
    MassPoint square[4] = {pointAt(-1, 1, 0), pointAt(1, 1, 0), pointAt(1, -1, 0), pointAt(-1, -1, 0)};
    const MassPoint start[4] = {square[0], square[1], square[2], square[3]};
    for (int step = 0; step < 100; ++step) springStep(square, 4, kTileEnvironment, kTileSprings, 6, 0.1f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(square[i].x, start[i].x, 1e-5) << i;
        EXPECT_NEAR(square[i].y, start[i].y, 1e-5) << i;
        EXPECT_EQ(square[i].z, 0) << i;
    }
}

// 4000 steps of 0.1 give drag time to take the energy out of the crumpled start until each of the
// six springs is within 1e-3 of its rest length.
TEST(SpringMass, TheCrumpledTileSettlesIntoATwoByTwoSquare) {
    MassPoint tile[4] = {pointAt(-0.5f, 0.2f, 0), pointAt(0.5f, 0.5f, 0), pointAt(0.2f, -0.2f, 0),
                         pointAt(-0.2f, -0.5f, 0)};
    for (int step = 0; step < 4000; ++step) springStep(tile, 4, kTileEnvironment, kTileSprings, 6, 0.1f);
    for (const Spring& s : kTileSprings)
        EXPECT_NEAR(distance(tile[s.first], tile[s.second]), s.restLength, 1e-3) << s.first << "-" << s.second;
}

// Points 0 and 1 coincide, so their spring has no direction, and point 2 has mass 0; after 50
// steps every value must still be finite.
TEST(SpringMass, CoincidentEndsAndMasslessPointsSpreadNoNan) {
    MassPoint points[3] = {pointAt(1, 1, 1), pointAt(1, 1, 1), pointAt(0, 0, 0, 0.0f)};
    const Spring springs[2] = {{0, 1, 0.5f, 0.1f, 1.0f}, {1, 2, 0.5f, 0.1f, 1.0f}};
    for (int step = 0; step < 50; ++step) springStep(points, 3, {1.0f, 0.05f}, springs, 2, 0.1f);
    for (const MassPoint& p : points) {
        for (float value : {p.x, p.y, p.z, p.vx, p.vy, p.vz, p.fx, p.fy, p.fz}) EXPECT_TRUE(std::isfinite(value));
    }
    EXPECT_EQ(points[2].vz, 0) << "a massless point is not accelerated";
}

} // namespace
