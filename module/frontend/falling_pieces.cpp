/*
 * Keeps the pieces in a file-local array fed by one linear congruential generator; each reset
 * draws four numbers in a fixed order, so one seed gives one sequence.
 */
#include "frontend/falling_pieces.h"

#include "frontend/intro.h"

namespace {

uint32_t randomState = 0;
FallingPiece pieces[kFallingPieceCount];

constexpr float kStartY = 4.0f;
constexpr float kBottomY = -4.5f;
constexpr float kFallPerStep = 0.015f;

} // namespace

void seedIntroRandom(uint32_t state) { randomState = state; }

int introRandom() {
    randomState = randomState * 1103515245u + 12345u;
    return int((randomState >> 16) % 480);
}

const FallingPiece& fallingPiece(int i) { return pieces[i]; }

void resetFallingPiece(int i) {
    FallingPiece& p = pieces[i];
    const PieceMesh& mesh = kPieceMeshes[introRandom() % kPieceKindCount];
    p.indexCount = mesh.indexCount;
    p.vertices = mesh.vertices;
    p.indices = mesh.indices;
    p.delay = introRandom() + 60;
    p.age = 0;
    // r from 0 to 479 gives x from -5 to about 4.98; 240 gives 0.
    p.x = float(introRandom()) / 48.0f - 5.0f;
    // z runs from -1 to about -5.99; 192 gives -3, on kLayerPlaneZ, so that piece is in the back
    // layer.
    p.z = float(introRandom()) / -96.0f - 1.0f;
    p.y = kStartY;
}

void resetFallingPieces() {
    for (int i = 0; i < kFallingPieceCount; ++i) resetFallingPiece(i);
}

void advanceFallingPiece(int i) {
    FallingPiece& p = pieces[i];
    if (p.delay != 0) {
        --p.delay;
        return;
    }
    ++p.age;
    // Falling from 4.0 to below -4.5 takes about 567 steps.
    p.y -= kFallPerStep;
    if (p.y < kBottomY) resetFallingPiece(i);
}

bool inFrontLayer(const FallingPiece& piece) { return piece.z > kLayerPlaneZ; }
