#include "frontend/title_tiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float distance(const TileVertex& a, const TileVertex& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The tiles' start counters live for the whole run, so one test follows them from the first frame.
TEST(TitleTiles, ShowInTurnFromTheirStartFrameThenSettleIntoSquares) {
    ASSERT_TRUE(createTitleTiles());
    int firstShown[kTitleTileCount];
    for (int& f : firstShown) f = -1;
    for (int frame = 0; frame < 2400; ++frame)
        for (int position = 0; position < kTitleTileCount; ++position) {
            const bool shown = advanceTitleTile(position);
            if (shown && firstShown[position] < 0) firstShown[position] = frame;
            // Once shown, a tile shows every frame.
            if (firstShown[position] >= 0) {
                ASSERT_TRUE(shown) << position << " at " << frame;
            }
        }
    const int expected[kTitleTileCount] = {120, 140, 135, 130, 125, 150, 145};
    for (int position = 0; position < kTitleTileCount; ++position) EXPECT_EQ(firstShown[position], expected[position]);

    const struct {
        int a, b;
        float length;
    } edges[] = {{0, 1, 2.0f}, {1, 2, 2.0f}, {2, 3, 2.0f}, {3, 0, 2.0f}, {0, 2, 2.8284271f}, {1, 3, 2.8284271f}};
    for (int position = 0; position < kTitleTileCount; ++position) {
        const TileVertex* quad = titleTileQuad(position);
        for (const auto& e : edges) EXPECT_NEAR(distance(quad[e.a], quad[e.b]), e.length, 0.01f) << position;
        // The springs move only the corners' positions: texture corners and colour stay those of the template.
        for (int c = 0; c < kTileCornerCount; ++c) {
            EXPECT_EQ(quad[c].u, kTileQuad[c].u);
            EXPECT_EQ(quad[c].v, kTileQuad[c].v);
            EXPECT_EQ(quad[c].colour, 0xFFFFFFFFu);
        }
    }
    destroyTitleTiles();
    EXPECT_EQ(titleTileQuad(0), nullptr);
    EXPECT_FALSE(advanceTitleTile(0)); // no blocks: never shown
}

} // namespace
