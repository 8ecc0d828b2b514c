// The layout of one vertex as a vertex type word (GU_TEXTURE_*, GU_COLOR_*, ...) describes it. Components follow each
// other in the order weights, texture, colour, normal, position; each is aligned to the size of its own scalars and
// the whole vertex to the largest of them.
#pragma once
#include <cstdint>

namespace ge {

struct VertexLayout {
    int weightCount = 0, weightSize = 0; // scalar size in bytes, 0: none
    int texSize = 0;                     // 1, 2, 4 (float) or 0
    int colorFormat = 0;                 // GU_COLOR_* >> 2 (4..7) or 0
    int normalSize = 0;
    int posSize = 0;
    int weightOffset = 0, texOffset = 0, colorOffset = 0, normalOffset = 0, posOffset = 0;
    int stride = 0;
    int indexSize = 0; // 0: not indexed, 1 or 2
    bool through = false;
    bool valid = false; // false: a vertex type the engine does not draw
};

inline VertexLayout workOutLayout(uint32_t vtype) {
    VertexLayout l;
    static constexpr int scalarBytes[4] = {0, 1, 2, 4};
    l.texSize = scalarBytes[vtype & 3];
    const int color = int((vtype >> 2) & 7);
    const int normal = int((vtype >> 5) & 3);
    const int pos = int((vtype >> 7) & 3);
    const int weight = int((vtype >> 9) & 3);
    const int index = int((vtype >> 11) & 3);
    l.weightSize = scalarBytes[weight];
    l.weightCount = weight ? int((vtype >> 14) & 7) + 1 : 0;
    l.normalSize = scalarBytes[normal];
    l.posSize = scalarBytes[pos];
    l.indexSize = index == 1 ? 1 : index == 2 ? 2 : 0;
    l.through = (vtype >> 23) & 1;
    l.valid = pos != 0 && index != 3 && (color == 0 || color >= 4);
    if (color >= 4) l.colorFormat = color;

    int at = 0, largest = 1;
    auto place = [&](int scalar, int count, int& offset) {
        if (!scalar) return;
        at = (at + scalar - 1) / scalar * scalar;
        offset = at;
        at += scalar * count;
        if (scalar > largest) largest = scalar;
    };
    place(l.weightSize, l.weightCount, l.weightOffset);
    place(l.texSize, 2, l.texOffset);
    const int colorBytes = l.colorFormat == 7 ? 4 : l.colorFormat ? 2 : 0;
    place(colorBytes, 1, l.colorOffset);
    place(l.normalSize, 3, l.normalOffset);
    place(l.posSize, 3, l.posOffset);
    l.stride = (at + largest - 1) / largest * largest;
    return l;
}

// Draws of one kind come in runs: the last layout is kept.
inline VertexLayout vertexLayout(uint32_t vtype) {
    static thread_local uint32_t lastType = ~0u;
    static thread_local VertexLayout last;
    if (vtype != lastType) {
        last = workOutLayout(vtype);
        lastType = vtype;
    }
    return last;
}

} // namespace ge
