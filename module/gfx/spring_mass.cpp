/*
 * Computes forces on mass points from drag, gravity and springs, turns them into rates, and
 * advances the points with a midpoint step. springStep runs accumulateForces and then computeRates
 * on the points, moves a copy half a step, evaluates both again on that copy, and applies the
 * copy's rates over the whole step. Forces are stored in each point's fx, fy, fz, so computeRates
 * must follow the accumulateForces whose results it reads.
 */
#include "gfx/spring_mass.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void accumulateForces(MassPoint* points, int pointCount, SpringEnvironment environment, const Spring* springs,
                      int springCount) {
    for (int i = 0; i < pointCount; ++i) {
        MassPoint& p = points[i];
        p.fx = p.fy = p.fz = 0.0f;
        if (p.pinned) continue;
        p.fx = -environment.drag * p.vx;
        p.fy = -environment.drag * p.vy;
        // Gravity is scaled by mass, so once divided by mass in computeRates every point falls
        // with the same acceleration.
        p.fz = environment.gravity * p.mass * -1.0f - environment.drag * p.vz;
    }
    for (int s = 0; s < springCount; ++s) {
        const Spring& spring = springs[s];
        MassPoint& a = points[spring.first];
        MassPoint& b = points[spring.second];
        const float d[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
        const float length = float(std::sqrt(double(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])));
        // Two ends in one place give the spring no direction to push along: it exerts nothing until they part.
        if (length == 0.0f) continue;
        const float relativeVelocity[3] = {a.vx - b.vx, a.vy - b.vy, a.vz - b.vz};
        float f[3];
        // A stretched spring pulls a toward b. For example, a at x=3 and b at x=0 at rest, with
        // rest length 1 and stiffness 2: d=(3,0,0), length 3, and f[0] = 2·(3−1)·(−3/3) = −4 on a
        // and +4 on b.
        for (int c = 0; c < 3; ++c) {
            // Each axis's damping uses only that axis's relative velocity.
            f[c] = (spring.stiffness * (length - spring.restLength) +
                    spring.damping * relativeVelocity[c] * d[c] / length) *
                   (-d[c] / length);
        }
        // a takes f and b takes −f, but a pinned end's share is dropped, so its force stays the
        // zero set in the first loop.
        if (!a.pinned) {
            a.fx += f[0];
            a.fy += f[1];
            a.fz += f[2];
        }
        if (!b.pinned) {
            b.fx -= f[0];
            b.fy -= f[1];
            b.fz -= f[2];
        }
    }
}

void computeRates(const MassPoint* points, int pointCount, MassPointRate* rates) {
    for (int i = 0; i < pointCount; ++i) {
        const MassPoint& p = points[i];
        MassPointRate& r = rates[i];
        r.vx = p.vx;
        r.vy = p.vy;
        r.vz = p.vz;
        // A point without mass would accelerate without bound; it drifts with the velocity it has instead.
        if (p.mass == 0.0f) {
            r.ax = r.ay = r.az = 0.0f;
            continue;
        }
        r.ax = p.fx / p.mass;
        r.ay = p.fy / p.mass;
        r.az = p.fz / p.mass;
    }
}

void springStep(MassPoint* points, int pointCount, SpringEnvironment environment, const Spring* springs,
                int springCount, float dt) {
    if (pointCount <= 0) return;
    auto* rates = static_cast<MassPointRate*>(std::malloc(sizeof(MassPointRate) * size_t(pointCount)));
    auto* midpoints = static_cast<MassPoint*>(std::malloc(sizeof(MassPoint) * size_t(pointCount)));
    if (!rates || !midpoints) {
        std::free(rates);
        std::free(midpoints);
        return;
    }

    accumulateForces(points, pointCount, environment, springs, springCount);
    computeRates(points, pointCount, rates);

    // Half a step forward, where the forces are evaluated again for the whole step.
    std::memcpy(midpoints, points, sizeof(MassPoint) * size_t(pointCount));
    for (int i = 0; i < pointCount; ++i) {
        MassPoint& m = midpoints[i];
        const MassPointRate& r = rates[i];
        m.x += r.vx * dt / 2;
        m.y += r.vy * dt / 2;
        m.z += r.vz * dt / 2;
        m.vx += r.ax * dt / 2;
        m.vy += r.ay * dt / 2;
        m.vz += r.az * dt / 2;
    }
    // The midpoint's rates overwrite the first ones; the full step below starts from the original
    // positions but moves them with the midpoint's velocities and accelerations.
    accumulateForces(midpoints, pointCount, environment, springs, springCount);
    computeRates(midpoints, pointCount, rates);

    for (int i = 0; i < pointCount; ++i) {
        MassPoint& p = points[i];
        const MassPointRate& r = rates[i];
        p.x += r.vx * dt;
        p.y += r.vy * dt;
        p.z += r.vz * dt;
        p.vx += r.ax * dt;
        p.vy += r.ay * dt;
        p.vz += r.az * dt;
    }
    std::free(midpoints);
    std::free(rates);
}
