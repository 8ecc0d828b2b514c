// Debris as the player sees it: drawn through the real graphics engine, a brick keeps its texture's colour and
// fades over the background one step a frame as it flies.
#include "frontend/text.h"
#include "game/debris.h"
#include "game/play_screen.h"
#include "ge/ge_fixture.h"
#include "gfx/texture_cache.h"
#include "gfx/vram_allocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DebrisDrawing : public getest::Screen {
protected:
    void SetUp() override {
        getest::Screen::SetUp();
        frameArea_ = vramAlloc(getest::kFreeOffset); // the frame and depth buffers, as the game reserves them
        ASSERT_EQ(frameArea_, sceGeEdramGetAddr());
        setGameTextCache(&cache_);
    }
    void TearDown() override {
        freeAllDebris();
        vramFree(frameArea_);
        getest::Screen::TearDown();
    }

    TextureCache cache_;
    void* frameArea_ = nullptr;
};

int channel(uint32_t pixel, int c) { return int((pixel >> (8 * c)) & 0xFF); }

TEST_F(DebrisDrawing, ABrickFadesOverTheBackgroundOneStepAFrameUntilItLeaves) {
    constexpr int kBrick = 3;
    constexpr uint32_t kTexel = 0xFF2080E0; // opaque, red E0, green 80, blue 20
    constexpr uint32_t kBackground = 0xFF405060;
    const std::vector<uint32_t> texels(16 * 16, kTexel);
    ASSERT_TRUE(cache_.storeTexture(kBrick, {GU_PSM_8888, 16, 16, false}, texels.data()));

    freeAllDebris();
    setGameSeed(0); // speeds -2 and 1.86: out of the bottom after some 55 frames
    spawnDebris(200, 100, kBrick, 16.0f);
    int frames = 0;
    for (; firstDebris(); ++frames) {
        const Debris before = *firstDebris();
        ASSERT_EQ(before.alpha, 255 - frames);
        fillPixels(kBackground);
        start();
        drawDebris();
        finish();
        const int x = int(before.x) + 8, y = int(before.y) + 8;
        if (x < 0 || x >= 480 || y < 0 || y >= 272) continue;
        const uint32_t seen = pixel(x, y);
        for (int c = 0; c < 3; ++c) {
            const int expected =
                (channel(kTexel, c) * before.alpha + channel(kBackground, c) * (255 - before.alpha)) / 255;
            ASSERT_NEAR(channel(seen, c), expected, 2) << "frame " << frames << ", channel " << c;
        }
    }
    EXPECT_GT(frames, 40);
    EXPECT_LT(frames, 80);
}

} // namespace
