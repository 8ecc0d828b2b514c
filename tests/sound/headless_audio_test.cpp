// The headless output's own promises: it never holds the sound thread for long, it paces blocks on the virtual
// clock, and after a time without output the sound starts again at the virtual time.
#include "audio/headless_audio.h"
#include "gfx/temp_dir.h"
#include "wav_file.h"

#include "device/backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

constexpr uint64_t kBlock = device::kAudioBlockFrames;
uint64_t microsAtFrame(uint64_t frame) { return frame * 1000000 / 60; } // as the front ends' clock counts

std::vector<int16_t> blockOf(int16_t value) { return std::vector<int16_t>(kBlock * 2, value); }

TEST(HeadlessAudio, QueuesWhileFewerThanTwoBlocksLieAheadAndOtherwiseWaitsOnlyBriefly) {
    HeadlessAudio audio("");
    const auto block = blockOf(1);
    EXPECT_TRUE(audio.submit(block.data(), 0));
    EXPECT_TRUE(audio.submit(block.data(), 0));
    EXPECT_EQ(audio.queueEnd(), 2 * kBlock);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(audio.hasRoom(1000));
    EXPECT_FALSE(audio.submit(block.data(), 1000));
    // Generous: the promise is "about a millisecond", the test only guards against waiting for the clock to move.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));

    audio.advanceTo(microsAtFrame(1)); // 735 frames played: two blocks still lie (partly) ahead
    EXPECT_FALSE(audio.hasRoom(0));
    audio.advanceTo(microsAtFrame(2)); // 1470: the first block has been played
    EXPECT_TRUE(audio.hasRoom(0));
    EXPECT_TRUE(audio.submit(block.data(), 0));
    EXPECT_EQ(audio.queueEnd(), 3 * kBlock);
}

TEST(HeadlessAudio, CaptureHoldsEachBlockAtItsPlaceAndSilenceBetween) {
    TempDir dir;
    HeadlessAudio audio(dir.file("capture.wav"));
    audio.setPlaying(true);
    const auto first = blockOf(100);
    EXPECT_TRUE(audio.submit(first.data(), 0));
    audio.setPlaying(false); // a pause: no blocks for a while
    for (int frame = 1; frame <= 10; ++frame) audio.advanceTo(microsAtFrame(frame));
    audio.setPlaying(true);
    const auto second = blockOf(200);
    EXPECT_TRUE(audio.submit(second.data(), 0));
    audio.setPlaying(false); // and the output ends
    for (int frame = 11; frame <= 20; ++frame) audio.advanceTo(microsAtFrame(frame));
    ASSERT_TRUE(audio.finish());

    WavData wav;
    ASSERT_TRUE(readWav(dir.file("capture.wav"), wav));
    ASSERT_EQ(wav.samples.size(), 20 * 735 * 2u) << "the capture lasts as long as the run";
    const uint64_t resumedAt = 10 * 735;
    EXPECT_EQ(firstSoundFrame(wav.samples), 0);
    EXPECT_EQ(wav.samples[(kBlock - 1) * 2], 100);
    EXPECT_EQ(firstSoundFrame(wav.samples, kBlock), static_cast<int64_t>(resumedAt));
    EXPECT_EQ(wav.samples[resumedAt * 2], 200);
    EXPECT_EQ(firstSoundFrame(wav.samples, resumedAt + kBlock), -1);
}

TEST(HeadlessAudio, CaptureThatCannotBeWrittenIsReported) {
    HeadlessAudio audio("/nonexistent-folder/capture.wav");
    EXPECT_FALSE(audio.finish());
    EXPECT_FALSE(audio.finish());
}

} // namespace
