// The seven letter tiles of the intro's logo, KOKMELO: each a textured quad whose corners are the mass points of a
// small spring body that starts crumpled and settles into a 2 x 2 square.
#pragma once
#include "gfx/spring_mass.h"

#include <cstdint>

// 24 bytes, as the GU reads GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF.
struct TileVertex {
    float u, v;
    uint32_t colour; // ABGR
    float x, y, z;
};

constexpr int kTitleTileCount = 7;
constexpr int kTileCornerCount = 4;
constexpr int kTileIndexCount = 6;
constexpr int kTileSpringCount = 6;

// The crumpled start shape; point n drives quad corner n (top left, top right, bottom right, bottom left).
extern const MassPoint kTileMassPoints[kTileCornerCount];
// Texture corners and colour; the positions are overwritten by the mass points before a tile is first drawn.
extern const TileVertex kTileQuad[kTileCornerCount];
extern const uint16_t kTileIndices[kTileIndexCount];
// Sides of 2 and diagonals of 2 * sqrt(2): the springs pull every tile into a square.
extern const Spring kTileSprings[kTileSpringCount];
constexpr SpringEnvironment kTileEnvironment{0.0f, 0.05f};
constexpr float kTileTimeStep = 0.1f;

// By position in the word: frames to wait (after the first 120) before the tile shows, and the letter's texture id.
extern const int kTileStartCounters[kTitleTileCount];
extern const int kTileTextureIds[kTitleTileCount];
