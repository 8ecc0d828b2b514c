// The seven CLASSIC pieces with their four turns, and how fast they fall at each level.
#pragma once
#include <cstdint>

struct PieceCell {
    int32_t dx; // grows to the right
    int32_t dy; // grows downwards
};

// A piece in the well; cell (dx, dy) of the current rotation lies in grid column x + dx + 4, row y + dy.
struct Piece {
    int32_t type; // brick type 1 to 7, also the brick's texture id
    int32_t rotation; // 0 to 3
    int32_t x;
    int32_t y;
    PieceCell cells[4][4]; // the four cells of each rotation
};

constexpr int kPieceKinds = 7;
// Index i holds type i + 1 in rotation 0 at (0, 0). One step of rotation turns a piece a quarter counter-clockwise.
extern const Piece pieceTemplates[kPieceKinds];

constexpr int kClassicTopLevel = 10;
// Frames between two gravity steps, minus one, for levels 1 to 10.
extern const int32_t FallDelays[kClassicTopLevel];
