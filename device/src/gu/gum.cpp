// The GUM matrix stack: a projection, view, model and texture matrix, each with its own stack, kept here and loaded
// into the list (only those that changed) before each sceGumDrawArray.
#include "../ge/diagnostics.h"
#include "gu_library.h"
#include "matrix_math.h"
#include "pspgu.h"
#include "pspgum.h"

#include <cstring>

namespace {

// Number of matrix modes, each with its own stack; sceGumMatrixMode takes only values 0 to 3, and
// each value indexes these arrays directly.
constexpr int kModes = 4;
// Each mode's top index stays between 0 and 31, because a push that would reach 32 is refused.
constexpr int kStackDepth = 32;

struct MatrixStacks {
    gu::Mat4 stack[kModes][kStackDepth];
    int top[kModes] = {0, 0, 0, 0};
    // A dirty flag means the top matrix may differ from the one last put in the list; all four
    // start set so that the first update loads every mode.
    bool dirty[kModes] = {true, true, true, true};
    int mode = GU_PROJECTION;

    MatrixStacks() {
        for (auto& s : stack)
            for (auto& m : s) m = gu::identity();
    }
    // The top of the selected mode's stack; every load, multiply and store acts on this slot.
    gu::Mat4& current() { return stack[mode][top[mode]]; }
};

MatrixStacks& stacks() {
    // Built on first use, with identity in every slot.
    static MatrixStacks s;
    return s;
}

void replace(const gu::Mat4& m) {
    MatrixStacks& s = stacks();
    s.current() = m;
    s.dirty[s.mode] = true;
}

// The product is current × m, so with column vectors m acts on vertices before the transforms
// already in place.
void multiplyBy(const gu::Mat4& m) { replace(gu::multiply(stacks().current(), m)); }

gu::Mat4 fromPsp(const ScePspFMatrix4* m) {
    gu::Mat4 r;
    // A raw copy of 16 floats, since both types are column-major.
    std::memcpy(r.m, m, sizeof r.m);
    return r;
}

} // namespace

namespace gu {
void markGumMatricesDirty() {
    // Forces all four matrices into the list at the next update.
    for (bool& d : stacks().dirty) d = true;
}
// Fresh stacks: identity everywhere, every top at 0, all modes dirty, projection selected.
void resetGumMatrices() { stacks() = MatrixStacks{}; }
} // namespace gu

void sceGumMatrixMode(int mode) {
    if (mode < 0 || mode >= kModes) {
        ge::report("GUM", "sceGumMatrixMode(%d): unknown mode ignored", mode);
        // The selected mode stays as it was.
        return;
    }
    stacks().mode = mode;
}

void sceGumLoadIdentity(void) { replace(gu::identity()); }

void sceGumLoadMatrix(const ScePspFMatrix4* m) {
    if (m) replace(fromPsp(m));
}

void sceGumMultMatrix(const ScePspFMatrix4* m) {
    if (m) multiplyBy(fromPsp(m));
}

void sceGumStoreMatrix(ScePspFMatrix4* m) {
    if (m) std::memcpy(m, stacks().current().m, sizeof(ScePspFMatrix4));
}

void sceGumPushMatrix(void) {
    MatrixStacks& s = stacks();
    // For example, with top at 31, 31 + 1 >= 32 and the push is refused.
    if (s.top[s.mode] + 1 >= kStackDepth) {
        ge::report("GUM", "sceGumPushMatrix: the stack of matrix mode %d is full (%d); push ignored", s.mode,
                   kStackDepth);
        return;
    }
    // The top matrix keeps its value, so the dirty flag is not touched.
    s.stack[s.mode][s.top[s.mode] + 1] = s.current();
    ++s.top[s.mode];
}

void sceGumPopMatrix(void) {
    MatrixStacks& s = stacks();
    if (s.top[s.mode] == 0) {
        ge::report("GUM", "sceGumPopMatrix: the stack of matrix mode %d is empty; pop ignored", s.mode);
        return;
    }
    --s.top[s.mode];
    // A different matrix is now on top and must be reloaded.
    s.dirty[s.mode] = true;
}

void sceGumPerspective(float fovy, float aspect, float near, float far) {
    multiplyBy(gu::perspective(fovy, aspect, near, far));
}

void sceGumOrtho(float left, float right, float bottom, float top, float near, float far) {
    multiplyBy(gu::orthographic(left, right, bottom, top, near, far));
}

void sceGumLookAt(ScePspFVector3* eye, ScePspFVector3* center, ScePspFVector3* up) {
    if (!eye || !center || !up) return;
    const float e[3] = {eye->x, eye->y, eye->z};
    const float c[3] = {center->x, center->y, center->z};
    const float u[3] = {up->x, up->y, up->z};
    multiplyBy(gu::lookAt(e, c, u));
}

void sceGumTranslate(const ScePspFVector3* v) {
    if (v) multiplyBy(gu::translation(v->x, v->y, v->z));
}

void sceGumScale(const ScePspFVector3* v) {
    if (v) multiplyBy(gu::scaling(v->x, v->y, v->z));
}

void sceGumRotateX(float angle) { multiplyBy(gu::rotationX(angle)); }
void sceGumRotateY(float angle) { multiplyBy(gu::rotationY(angle)); }
void sceGumRotateZ(float angle) { multiplyBy(gu::rotationZ(angle)); }

void sceGumRotateXYZ(const ScePspFVector3* v) {
    if (!v) return;
    // Each call multiplies on the right, so the result is current × Rx × Ry × Rz; Z acts on
    // vertices first.
    sceGumRotateX(v->x);
    sceGumRotateY(v->y);
    sceGumRotateZ(v->z);
}

void sceGumRotateZYX(const ScePspFVector3* v) {
    if (!v) return;
    // The reverse order, current × Rz × Ry × Rx, so X acts first.
    sceGumRotateZ(v->z);
    sceGumRotateY(v->y);
    sceGumRotateX(v->x);
}

void sceGumUpdateMatrix(void) {
    MatrixStacks& s = stacks();
    const gu::ListRecorder& list = gu::lib().list;
    // With no open list, or one that has overflowed, the dirty flags stay set and the matrices are
    // loaded at a later update.
    if (!list.open || list.overflowed) return;
    for (int mode = 0; mode < kModes; ++mode) {
        if (!s.dirty[mode]) continue;
        ScePspFMatrix4 m;
        std::memcpy(&m, s.stack[mode][s.top[mode]].m, sizeof m);
        sceGuSetMatrix(mode, &m);
        // If this write overflowed the list, the flag stays set so the mode is retried.
        s.dirty[mode] = list.overflowed;
    }
}

void sceGumDrawArray(int prim, int vtype, int count, const void* indices, const void* vertices) {
    sceGumUpdateMatrix();
    sceGuDrawArray(prim, vtype, count, indices, vertices);
}
