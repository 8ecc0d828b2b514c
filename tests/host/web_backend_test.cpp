// What the web front end shares with its page, read as the page reads it: the frames published at each vertical
// blank, the audio ring the page's worklet plays, the pad the page writes, and the pacing at 60 a second.
#include "web/page_link.h"
#include "web/web_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int kBlock = device::kAudioBlockFrames;

// One block whose frames count up from `first`, the right channel negated.
std::vector<int16_t> countingBlock(int first) {
    std::vector<int16_t> block(2 * kBlock);
    for (int i = 0; i < kBlock; ++i) {
        block[2 * i] = int16_t(first + i);
        block[2 * i + 1] = int16_t(-(first + i));
    }
    return block;
}

// Takes frames from the ring as the page's worklet does; returns the left samples taken.
std::vector<int16_t> takeAudio(PageLink& link, int frames) {
    std::vector<int16_t> left;
    const int32_t read = link.audioRead.load();
    for (int i = 0; i < frames; ++i) {
        const uint32_t at = (uint32_t(read) + uint32_t(i)) % uint32_t(kAudioRingFrames);
        left.push_back(link.audioRing[2 * at]);
        EXPECT_EQ(link.audioRing[2 * at + 1], int16_t(-link.audioRing[2 * at]));
    }
    link.audioRead.store(int32_t(uint32_t(read) + uint32_t(frames)));
    return left;
}

TEST(WebBackend, TheAudioRingHoldsFourBlocksAndPlaysThemInOrderAcrossItsEnd) {
    HostOptions options;
    WebBackend backend(options, std::nullopt, 0);
    PageLink& link = pageLink();
    // Counters far along, so that the ring's end and the counters' wrap are crossed.
    link.audioRead.store(INT32_MAX - 1500);
    link.audioWritten.store(INT32_MAX - 1500);
    for (int b = 0; b < 4; ++b) ASSERT_TRUE(backend.audioSubmit(countingBlock(b * kBlock).data(), 0)) << b;
    EXPECT_FALSE(backend.audioHasRoom(0)) << "a fifth block while four wait";
    EXPECT_FALSE(backend.audioSubmit(countingBlock(0).data(), 1000));

    const std::vector<int16_t> first = takeAudio(link, kBlock + 100);
    EXPECT_TRUE(backend.audioHasRoom(0));
    ASSERT_TRUE(backend.audioSubmit(countingBlock(4 * kBlock).data(), 0));
    const std::vector<int16_t> rest = takeAudio(link, 4 * kBlock - 100);
    std::vector<int16_t> heard(first);
    heard.insert(heard.end(), rest.begin(), rest.end());
    ASSERT_EQ(heard.size(), size_t(5 * kBlock));
    for (int i = 0; i < 5 * kBlock; ++i) ASSERT_EQ(heard[i], int16_t(i)) << "frame " << i;
}

TEST(WebBackend, EachVerticalBlankPublishesTheFrameAndKeepsToSixtyASecond) {
    HostOptions options;
    WebBackend backend(options, std::nullopt, 1000);
    PageLink& link = pageLink();
    link.still.store(0);
    std::vector<uint32_t> frame(device::kFrameStride * device::kScreenHeight, 0);
    const int32_t before = link.frameSerial.load();
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= 6; ++n) {
        for (int y = 0; y < device::kScreenHeight; ++y)
            for (int x = 0; x < device::kFrameStride; ++x)
                frame[y * device::kFrameStride + x] =
                    x < device::kScreenWidth ? uint32_t(n << 24 | y << 12 | x) : 0xDEADu; // past the row: never shown
        backend.vblank(frame.data());
        const int32_t serial = link.frameSerial.load();
        ASSERT_EQ(serial, before + n);
        const uint32_t* shown = link.frames[serial % 2];
        EXPECT_EQ(shown[0], uint32_t(n << 24));
        EXPECT_EQ(shown[device::kScreenWidth - 1], uint32_t(n << 24 | (device::kScreenWidth - 1)));
        EXPECT_EQ(shown[device::kScreenWidth * 271 + 5], uint32_t(n << 24 | 271 << 12 | 5)) << "rows packed";
    }
    // Six blanks: at least five periods of 1/60 s between the first and the last.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(5 * 16667));
    EXPECT_EQ(backend.clockMicros(), 1000u + 6 * 1000000 / 60);
}

TEST(WebBackend, ThePadIsWhatThePageWroteOrWhatTheScriptSays) {
    HostOptions options;
    WebBackend backend(options, std::nullopt, 0);
    PageLink& link = pageLink();
    EXPECT_EQ(backend.pad().x, 128);
    EXPECT_EQ(backend.pad().y, 128);
    link.buttons.store(0x4000 | 0x10);
    link.stick.store(255 | 3 << 8);
    const device::PadState pad = backend.pad();
    EXPECT_EQ(pad.buttons, 0x4010u);
    EXPECT_EQ(pad.x, 255);
    EXPECT_EQ(pad.y, 3);

    // With an input script the page's keys are not heard: the script's pad is.
    device::PadState scripted;
    scripted.buttons = 0x8;
    WebBackend replay(options, PadTimeline({{0, scripted}}), 0);
    EXPECT_EQ(replay.pad().buttons, 0x8u);
    EXPECT_EQ(replay.pad().x, 128);
    link.buttons.store(0);
}

} // namespace
