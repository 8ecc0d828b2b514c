// A small soft body: mass points joined by damped springs, pulled down by gravity and slowed by drag, advanced with
// a midpoint step. It works in place on the caller's points and keeps no state of its own.
#pragma once
#include <cstdint>

struct MassPoint {
    float mass;
    float x, y, z;
    float vx, vy, vz;
    float fx, fy, fz; // recomputed at every evaluation
    int32_t pinned;   // non-zero: the point receives no force
};

struct Spring {
    int32_t first;
    int32_t second;
    float stiffness;
    float damping;
    float restLength;
};

struct SpringEnvironment {
    float gravity; // an acceleration along (0, 0, -1)
    float drag;    // force per unit of velocity
};

struct MassPointRate {
    float vx, vy, vz;
    float ax, ay, az;
};

void accumulateForces(MassPoint* points, int pointCount, SpringEnvironment environment, const Spring* springs,
                      int springCount);
void computeRates(const MassPoint* points, int pointCount, MassPointRate* rates);
// Advances the points by dt; a step whose working memory cannot be had is skipped.
void springStep(MassPoint* points, int pointCount, SpringEnvironment environment, const Spring* springs,
                int springCount, float dt);
