// The window's audio output on SDL's dummy driver (no sound card needed): two blocks wait at most, a paused device
// takes none, playing makes room, and a closed output turns the sound thread away without holding it.
#include "audio/sdl_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

TEST(SdlAudio, HoldsTwoBlocksAndTakesMoreAsTheDevicePlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.open()) << SDL_GetError();
    const std::vector<int16_t> block(device::kAudioBlockFrames * 2, 1000);

    audio.setPaused(true); // as when the window loses focus: nothing is taken
    EXPECT_TRUE(audio.submit(block.data(), 0));
    EXPECT_TRUE(audio.submit(block.data(), 0));
    EXPECT_FALSE(audio.hasRoom(0));
    EXPECT_FALSE(audio.submit(block.data(), 1000));

    audio.setPaused(false);
    // One block plays in 23 ms.
    EXPECT_TRUE(audio.hasRoom(500000));
    EXPECT_TRUE(audio.submit(block.data(), 0));

    audio.close();
    EXPECT_FALSE(audio.isOpen());
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(audio.submit(block.data(), 1000));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
}

} // namespace
