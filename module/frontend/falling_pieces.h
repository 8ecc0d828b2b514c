// The hundred falling pieces of the intro (and of the credits): where each one is, how long it still waits, and how
// it moves on one step. Drawing them is the intro's business (drawFallingPieces).
#pragma once
#include "data/piece_meshes.h"

#include <cstdint>

struct FallingPiece {
    int indexCount;
    const PieceVertex* vertices;
    const uint16_t* indices;
    int delay; // steps still to wait before the piece is shown
    int age;   // steps since it was first shown; drives the rotation
    float x, y, z;
};

constexpr int kFallingPieceCount = 100;
// The plane between the two layers: the title tiles (at z = -2.5) cover the pieces behind it.
constexpr float kLayerPlaneZ = -3.0f;

void seedIntroRandom(uint32_t state);
const FallingPiece& fallingPiece(int i);
// A new start at the top: a random shape, delay, x and depth.
void resetFallingPiece(int i);
// One step: a waiting piece counts its delay down; a shown one ages and falls, and starts again once it has left
// the bottom of the screen.
void advanceFallingPiece(int i);
// The layer drawn after the tiles: pieces nearer than the plane. A piece exactly on it belongs to the back layer, so
// every piece is drawn in exactly one of the two passes.
bool inFrontLayer(const FallingPiece& piece);
