// The five shapes of the intro's falling pieces. Each is a flat prism 0.2 thick: every outline point (x, y) gives a
// front vertex at z = 0.1 (the first half of the vertex array, in outline order) and a back vertex at z = -0.1 (the
// second half, same order). All vertices of a shape share one half-transparent colour.
#pragma once
#include <cstdint>

// 16 bytes, as the GU reads GU_COLOR_8888 | GU_VERTEX_32BITF.
struct PieceVertex {
    uint32_t colour; // ABGR
    float x, y, z;
};

struct PieceMesh {
    int vertexCount;
    const PieceVertex* vertices;
    int indexCount; // triangles covering the front, back and side faces
    const uint16_t* indices;
};

// Bar, square, T, L and S, by kind 0 to 4.
constexpr int kPieceKindCount = 5;
extern const PieceMesh kPieceMeshes[kPieceKindCount];
