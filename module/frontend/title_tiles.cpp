/*
 * Keeps, for each letter tile, a spring body and a drawable quad, both copied from the data's
 * start shapes into 16-byte aligned blocks. createTitleTiles must run before advanceTitleTile.
 * Each advance counts the tile's start counter down, then steps its springs and copies the corner
 * positions into the quad for the GU. destroyTitleTiles frees the blocks and nulls the pointers.
 */
#include "frontend/title_tiles.h"

#include "psputils.h"

#include <cstdlib>
#include <cstring>

namespace {

struct TitleTile {
    MassPoint* points; // 16-byte aligned, like the quad
    TileVertex* quad;  // read by the GU in place
};

TitleTile tiles[kTitleTileCount];
// Not reset when the intro is loaded: the intro runs once per run.
int startCounters[kTitleTileCount] = {kTileStartCounters[0], kTileStartCounters[1], kTileStartCounters[2],
                                      kTileStartCounters[3], kTileStartCounters[4], kTileStartCounters[5],
                                      kTileStartCounters[6]};
// Every tile waits this many frames on top of its own start counter.
constexpr int kShowAtCounter = -120;

template <typename T>
T* alignedCopy(const T* source, int count) {
    // Rounds the size up to a multiple of 16, as aligned_alloc requires; for example, 60 bytes
    // become 64. Only the real bytes are copied.
    const size_t bytes = (sizeof(T) * size_t(count) + 15) / 16 * 16;
    T* block = static_cast<T*>(std::aligned_alloc(16, bytes));
    if (block) std::memcpy(block, source, sizeof(T) * size_t(count));
    return block;
}

void stepTitleTile(TitleTile& tile) {
    springStep(tile.points, kTileCornerCount, kTileEnvironment, kTileSprings, kTileSpringCount, kTileTimeStep);
    for (int c = 0; c < kTileCornerCount; ++c) {
        tile.quad[c].x = tile.points[c].x;
        tile.quad[c].y = tile.points[c].y;
        tile.quad[c].z = tile.points[c].z;
    }
    // Writes the cache back so the GU, reading the quad from memory, sees the new corners.
    sceKernelDcacheWritebackAll();
}

} // namespace

bool createTitleTiles() {
    bool complete = true;
    for (TitleTile& tile : tiles) {
        tile.points = alignedCopy(kTileMassPoints, kTileCornerCount);
        tile.quad = alignedCopy(kTileQuad, kTileCornerCount);
        complete = complete && tile.points && tile.quad;
    }
    return complete;
}

void destroyTitleTiles() {
    for (TitleTile& tile : tiles) {
        std::free(tile.points);
        std::free(tile.quad);
        // Nulled pointers make advanceTitleTile return false and make a repeated destroy free
        // null, which does nothing.
        tile = {nullptr, nullptr};
    }
}

bool advanceTitleTile(int position) {
    // A counter starting at 0 returns false for 120 calls and shows on the 121st.
    if (startCounters[position] != kShowAtCounter) {
        --startCounters[position];
        return false;
    }
    TitleTile& tile = tiles[position];
    // A tile without blocks stays hidden, and its counter is left unchanged.
    if (!tile.points || !tile.quad) return false;
    stepTitleTile(tile);
    return true;
}

const TileVertex* titleTileQuad(int position) { return tiles[position].quad; }
