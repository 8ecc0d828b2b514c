// 4 x 4 matrices as 16 floats, column-major (element of row r, column c at [c * 4 + r]), as ScePspFMatrix4 lays
// them out.
#pragma once
#include "../float_trig.h"

#include <cmath>
#include <cstring>

namespace gu {

struct Mat4 {
    float m[16];
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

inline Mat4 identity() {
    Mat4 r{};
    r.at(0, 0) = r.at(1, 1) = r.at(2, 2) = r.at(3, 3) = 1.0f;
    return r;
}

inline Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

inline Mat4 translation(float x, float y, float z) {
    Mat4 r = identity();
    r.at(0, 3) = x;
    r.at(1, 3) = y;
    r.at(2, 3) = z;
    return r;
}

inline Mat4 scaling(float x, float y, float z) {
    Mat4 r = identity();
    r.at(0, 0) = x;
    r.at(1, 1) = y;
    r.at(2, 2) = z;
    return r;
}

// Right-handed rotations by `angle` radians about one axis.
inline Mat4 rotationX(float angle) {
    Mat4 r = identity();
    const float c = device::cosFloat(angle), s = device::sinFloat(angle);
    r.at(1, 1) = c;
    r.at(1, 2) = -s;
    r.at(2, 1) = s;
    r.at(2, 2) = c;
    return r;
}
inline Mat4 rotationY(float angle) {
    Mat4 r = identity();
    const float c = device::cosFloat(angle), s = device::sinFloat(angle);
    r.at(0, 0) = c;
    r.at(0, 2) = s;
    r.at(2, 0) = -s;
    r.at(2, 2) = c;
    return r;
}
inline Mat4 rotationZ(float angle) {
    Mat4 r = identity();
    const float c = device::cosFloat(angle), s = device::sinFloat(angle);
    r.at(0, 0) = c;
    r.at(0, 1) = -s;
    r.at(1, 0) = s;
    r.at(1, 1) = c;
    return r;
}

// Projection with a vertical field of view in degrees; the camera looks down -z, and clip z runs from -w at the
// near plane to +w at the far plane.
inline Mat4 perspective(float fovyDegrees, float aspect, float near, float far) {
    Mat4 r{};
    const float f = 1.0f / device::tanFloat(fovyDegrees * 3.14159265358979f / 360.0f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (far + near) / (near - far);
    r.at(2, 3) = 2.0f * far * near / (near - far);
    r.at(3, 2) = -1.0f;
    return r;
}

inline Mat4 orthographic(float left, float right, float bottom, float top, float near, float far) {
    Mat4 r = identity();
    r.at(0, 0) = 2.0f / (right - left);
    r.at(1, 1) = 2.0f / (top - bottom);
    r.at(2, 2) = -2.0f / (far - near);
    r.at(0, 3) = -(right + left) / (right - left);
    r.at(1, 3) = -(top + bottom) / (top - bottom);
    r.at(2, 3) = -(far + near) / (far - near);
    return r;
}

inline void normalise(float v[3]) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0.0f)
        for (int i = 0; i < 3; ++i) v[i] /= len;
}

inline void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// A view from eye towards centre, with up pointing up.
inline Mat4 lookAt(const float eye[3], const float centre[3], const float up[3]) {
    float forward[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalise(forward);
    float side[3], upward[3];
    cross(forward, up, side);
    normalise(side);
    cross(side, forward, upward);
    Mat4 r = identity();
    for (int i = 0; i < 3; ++i) {
        r.at(0, i) = side[i];
        r.at(1, i) = upward[i];
        r.at(2, i) = -forward[i];
    }
    return multiply(r, translation(-eye[0], -eye[1], -eye[2]));
}

} // namespace gu
