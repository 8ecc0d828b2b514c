/*
 * Start data for the logo tiles' spring bodies, their quad and springs, and each tile's delay and
 * texture.
 */
#include "data/title_tiles.h"

namespace {
constexpr float kStiffness = 0.075f;
constexpr float kDamping = 0.01f;
constexpr float kDiagonal = 2.8284271f;
} // namespace

const MassPoint kTileMassPoints[kTileCornerCount] = {
    {1.0f, -0.5f, 0.2f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
    {1.0f, 0.5f, 0.5f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
    {1.0f, 0.2f, -0.2f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
    {1.0f, -0.2f, -0.5f, 0.0f, 0, 0, 0, 0, 0, 0, 0},
};

const TileVertex kTileQuad[kTileCornerCount] = {
    {0.0f, 0.0f, 0xFFFFFFFF, -1.5f, 1.0f, 0.0f},
    {1.0f, 0.0f, 0xFFFFFFFF, 1.5f, 1.0f, 0.0f},
    {1.0f, 1.0f, 0xFFFFFFFF, 1.5f, -1.0f, 0.0f},
    {0.0f, 1.0f, 0xFFFFFFFF, -1.5f, -1.0f, 0.0f},
};

// Corners 0-1-3 and 1-2-3: the quad split along the diagonal from corner 1 to corner 3.
alignas(16) const uint16_t kTileIndices[kTileIndexCount] = {0, 1, 3, 1, 2, 3};

// One spring for each pair of the four corners; pairs 0-2 and 1-3 are the diagonals.
const Spring kTileSprings[kTileSpringCount] = {
    {0, 1, kStiffness, kDamping, 2.0f},      {0, 2, kStiffness, kDamping, kDiagonal},
    {0, 3, kStiffness, kDamping, 2.0f},      {1, 2, kStiffness, kDamping, 2.0f},
    {1, 3, kStiffness, kDamping, kDiagonal}, {2, 3, kStiffness, kDamping, 2.0f},
};

// The E at position 4 waits 5 frames; the L at position 5 waits 30, the longest.
const int kTileStartCounters[kTitleTileCount] = {0, 20, 15, 10, 5, 30, 25};
// K O K M E L O: one texture per distinct letter, in order of first appearance.
const int kTileTextureIds[kTitleTileCount] = {0, 1, 0, 2, 3, 4, 1};
