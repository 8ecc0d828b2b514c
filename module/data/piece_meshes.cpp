// The pieces' vertices and triangles. The front and back faces of the T, L and S are cut into two rectangles each,
// along the line where the outline turns inwards; an outline point that falls on that line (or on a straight side)
// lies on a triangle's edge there, which is fine since the points around it are covered exactly once. Culling is
// off while pieces are drawn, so the winding only needs to be consistent, not facing out.
#include "data/piece_meshes.h"

namespace {

constexpr uint32_t kBlue = 0x80FF0000;
constexpr uint32_t kGreen = 0x8000FF00;
constexpr uint32_t kYellow = 0x8000FFFF;
constexpr uint32_t kOrange = 0x800190FF;
constexpr uint32_t kPink = 0x80E349FF;

// Bar and square: vertices 0 to 3 are the front outline, 4 to 7 the back one.
alignas(16) const uint16_t kBoxIndices[36] = {
    0, 1, 3, 1, 2, 3, // front
    1, 5, 2, 5, 6, 2, // right
    5, 4, 7, 5, 7, 6, // back
    4, 0, 7, 0, 3, 7, // left
    0, 4, 1, 4, 5, 1, // top
    3, 2, 6, 6, 7, 3, // bottom
};

alignas(16) const PieceVertex kBarVertices[8] = {
    {kBlue, -0.1f, 0.4f, 0.1f},  {kBlue, 0.1f, 0.4f, 0.1f},  {kBlue, 0.1f, -0.4f, 0.1f},  {kBlue, -0.1f, -0.4f, 0.1f},
    {kBlue, -0.1f, 0.4f, -0.1f}, {kBlue, 0.1f, 0.4f, -0.1f}, {kBlue, 0.1f, -0.4f, -0.1f}, {kBlue, -0.1f, -0.4f, -0.1f},
};

alignas(16) const PieceVertex kSquareVertices[8] = {
    {kGreen, -0.3f, 0.3f, 0.1f},  {kGreen, 0.3f, 0.3f, 0.1f},  {kGreen, 0.3f, -0.3f, 0.1f},
    {kGreen, -0.3f, -0.3f, 0.1f}, {kGreen, -0.3f, 0.3f, -0.1f}, {kGreen, 0.3f, 0.3f, -0.1f},
    {kGreen, 0.3f, -0.3f, -0.1f}, {kGreen, -0.3f, -0.3f, -0.1f},
};

// T: a bar three cells wide over a stem under its middle cell.
alignas(16) const PieceVertex kTVertices[16] = {
    {kYellow, -0.2f, 0.2f, 0.1f},  {kYellow, 0.4f, 0.2f, 0.1f},   {kYellow, 0.4f, 0.0f, 0.1f},
    {kYellow, 0.2f, 0.0f, 0.1f},   {kYellow, 0.2f, -0.2f, 0.1f},  {kYellow, 0.0f, -0.2f, 0.1f},
    {kYellow, 0.0f, 0.0f, 0.1f},   {kYellow, -0.2f, 0.0f, 0.1f},  {kYellow, -0.2f, 0.2f, -0.1f},
    {kYellow, 0.4f, 0.2f, -0.1f},  {kYellow, 0.4f, 0.0f, -0.1f},  {kYellow, 0.2f, 0.0f, -0.1f},
    {kYellow, 0.2f, -0.2f, -0.1f}, {kYellow, 0.0f, -0.2f, -0.1f}, {kYellow, 0.0f, 0.0f, -0.1f},
    {kYellow, -0.2f, 0.0f, -0.1f},
};

alignas(16) const uint16_t kTIndices[72] = {
    0,  1,  7,  1,  2,  7,  6,  3,  5,  3,  4,  5,  // front: bar 0-1-2-7, stem 6-3-4-5
    8,  15, 9,  9,  15, 10, 14, 13, 11, 11, 13, 12, // back
    0,  8,  1,  8,  9,  1,  1,  9,  2,  9,  10, 2,  // sides, one quad per outline edge
    2,  10, 3,  10, 11, 3,  3,  11, 4,  11, 12, 4,  //
    4,  12, 5,  12, 13, 5,  5,  13, 6,  13, 14, 6,  //
    6,  14, 7,  14, 15, 7,  7,  15, 0,  15, 8,  0,  //
};

// L: a bar three cells wide over one cell under its left end. Outline point 6, (-0.2, 0), lies on the straight left
// side, so that side is one quad from point 5 to point 0.
alignas(16) const PieceVertex kLVertices[14] = {
    {kOrange, -0.2f, 0.2f, 0.1f},   {kOrange, 0.4f, 0.2f, 0.1f},  {kOrange, 0.4f, 0.0f, 0.1f},
    {kOrange, 0.0f, 0.0f, 0.1f},    {kOrange, 0.0f, -0.2f, 0.1f}, {kOrange, -0.2f, -0.2f, 0.1f},
    {kOrange, -0.2f, 0.0f, 0.1f},   {kOrange, -0.2f, 0.2f, -0.1f}, {kOrange, 0.4f, 0.2f, -0.1f},
    {kOrange, 0.4f, 0.0f, -0.1f},   {kOrange, 0.0f, 0.0f, -0.1f}, {kOrange, 0.0f, -0.2f, -0.1f},
    {kOrange, -0.2f, -0.2f, -0.1f}, {kOrange, -0.2f, 0.0f, -0.1f},
};

alignas(16) const uint16_t kLIndices[60] = {
    0,  1,  6,  1,  2,  6,  6,  3,  5,  3,  4,  5,  // front: bar 0-1-2-6, foot 6-3-4-5
    7,  13, 8,  8,  13, 9,  13, 12, 10, 10, 12, 11, // back
    0,  7,  1,  7,  8,  1,  1,  8,  2,  8,  9,  2,  // sides
    2,  9,  3,  9,  10, 3,  3,  10, 4,  10, 11, 4,  //
    4,  11, 5,  11, 12, 5,  5,  12, 0,  12, 7,  0,  // the last one is the whole left side
};

// S: two columns two cells high, the right one a cell lower.
alignas(16) const PieceVertex kSVertices[16] = {
    {kPink, -0.2f, 0.2f, 0.1f},  {kPink, 0.0f, 0.2f, 0.1f},   {kPink, 0.0f, 0.0f, 0.1f},   {kPink, 0.2f, 0.0f, 0.1f},
    {kPink, 0.2f, -0.4f, 0.1f},  {kPink, 0.0f, -0.4f, 0.1f},  {kPink, 0.0f, -0.2f, 0.1f},  {kPink, -0.2f, -0.2f, 0.1f},
    {kPink, -0.2f, 0.2f, -0.1f}, {kPink, 0.0f, 0.2f, -0.1f},  {kPink, 0.0f, 0.0f, -0.1f},  {kPink, 0.2f, 0.0f, -0.1f},
    {kPink, 0.2f, -0.4f, -0.1f}, {kPink, 0.0f, -0.4f, -0.1f}, {kPink, 0.0f, -0.2f, -0.1f}, {kPink, -0.2f, -0.2f, -0.1f},
};

alignas(16) const uint16_t kSIndices[72] = {
    0,  1,  7,  1,  6,  7,  2,  3,  5,  3,  4,  5,  // front: left column 0-1-6-7, right column 2-3-4-5
    8,  15, 9,  9,  15, 14, 10, 13, 11, 11, 13, 12, // back
    0,  8,  1,  8,  9,  1,  1,  9,  2,  9,  10, 2,  // sides
    2,  10, 3,  10, 11, 3,  3,  11, 4,  11, 12, 4,  //
    4,  12, 5,  12, 13, 5,  5,  13, 6,  13, 14, 6,  //
    6,  14, 7,  14, 15, 7,  7,  15, 0,  15, 8,  0,  //
};

} // namespace

const PieceMesh kPieceMeshes[kPieceKindCount] = {
    {8, kBarVertices, 36, kBoxIndices},
    {8, kSquareVertices, 36, kBoxIndices},
    {16, kTVertices, 72, kTIndices},
    {14, kLVertices, 60, kLIndices},
    {16, kSVertices, 72, kSIndices},
};
