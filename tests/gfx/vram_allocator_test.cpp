// The video-memory allocator: best fit over the gaps between blocks, with its rule for the top gap.
#include "gfx/vram_allocator.h"

#include <pspge.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kFrameBuffers = 0x154000;
constexpr uint32_t kVramSize = 0x200000;

// Every test starts from empty video memory and gives back all it took.
class VramAllocatorTest : public testing::Test {
protected:
    void TearDown() override {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) vramFree(*it);
        // Empty again: the first block goes to the bottom.
        void* probe = vramAlloc(16);
        EXPECT_EQ(offsetOf(probe), 0u) << "a test left blocks behind";
        vramFree(probe);
    }

    // Allocates and remembers the block for TearDown; returns its offset, or -1 for a refusal.
    int64_t take(unsigned size) {
        void* block = vramAlloc(size);
        if (!block) return -1;
        taken.push_back(block);
        return offsetOf(block);
    }

    void give(int64_t offset) {
        void* address = addressAt(uint32_t(offset));
        vramFree(address);
        std::erase(taken, address);
    }

    static int64_t offsetOf(void* address) {
        return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(sceGeEdramGetAddr());
    }
    static void* addressAt(uint32_t offset) { return static_cast<char*>(sceGeEdramGetAddr()) + offset; }

    std::vector<void*> taken;
};

TEST_F(VramAllocatorTest, PlacesBlocksOneAboveTheOtherFromTheBottom) {
    EXPECT_EQ(vramAlloc(kFrameBuffers), sceGeEdramGetAddr()) << "the first block starts at the base address";
    taken.push_back(sceGeEdramGetAddr());
    EXPECT_EQ(take(16384), kFrameBuffers);
    EXPECT_EQ(take(1), kFrameBuffers + 16384) << "a 1-byte request";
    EXPECT_EQ(take(16), kFrameBuffers + 16384 + 16) << "took 16 bytes";
}

TEST_F(VramAllocatorTest, RefusesRequestsLargerThanVideoMemory) {
    EXPECT_EQ(take(kVramSize + 1), -1);
    EXPECT_EQ(take(0xFFFFFFFFu), -1) << "rounding up must not wrap around";
    EXPECT_EQ(take(kFrameBuffers), 0) << "the refusals left video memory empty";
    EXPECT_EQ(take(0xFFFFFFF8u), -1);
}

TEST_F(VramAllocatorTest, ExactFitsAnInteriorGapButNeverTheTopGap) {
    take(kFrameBuffers);
    take(0x8000);
    const int64_t top = take(16);
    give(kFrameBuffers); // an interior gap of 0x8000
    EXPECT_EQ(take(0x8000), kFrameBuffers);

    const uint32_t topGap = kVramSize - uint32_t(top + 16);
    EXPECT_EQ(take(topGap), -1) << "filling the top gap to the last byte";
    EXPECT_EQ(take(topGap - 16), top + 16);
}

TEST_F(VramAllocatorTest, ChoosesTheSmallestGapThatHolds) {
    take(kFrameBuffers);
    take(32 * 1024);
    const int64_t above = take(16);
    give(kFrameBuffers); // a low 32 KiB gap below a much larger top gap
    EXPECT_EQ(take(20 * 1024), kFrameBuffers);
    EXPECT_EQ(take(16 * 1024), above + 16) << "the rest of the 32 KiB gap is too small now";
}

TEST_F(VramAllocatorTest, BreaksTiesTowardsTheHigherGapAndTheTopGap) {
    // Two interior gaps of 0x1000, then a third block.
    take(kFrameBuffers);
    const int64_t low = take(0x1000);
    take(16);
    const int64_t high = take(0x1000);
    const int64_t third = take(16);
    give(low);
    give(high);
    EXPECT_EQ(take(0x800), high) << "the higher of two equal gaps";

    // Fill the top so that its gap is 0x1000 too: it wins against the low interior gap of the same size (what is
    // left of the high gap is too small now).
    const uint32_t fillerSize = kVramSize - uint32_t(third + 16) - 0x1000;
    const int64_t filler = take(fillerSize);
    ASSERT_GE(filler, 0);
    EXPECT_EQ(take(0xC00), filler + fillerSize);
}

TEST_F(VramAllocatorTest, FreeingTheHighestBlockGrowsTheTopGap) {
    take(kFrameBuffers);
    const int64_t middle = take(0x1000);
    const int64_t highest = take(0x1000);
    give(middle);
    give(highest);
    // The top gap now starts right above the frame buffers: everything but the last 16 bytes fits there.
    EXPECT_EQ(take(kVramSize - kFrameBuffers - 16), kFrameBuffers);
}

TEST_F(VramAllocatorTest, IgnoresAddressesThatStartNoBlock) {
    take(kFrameBuffers);
    const int64_t block = take(0x100);
    int outsideVideoMemory = 0;
    vramFree(nullptr);
    vramFree(addressAt(uint32_t(block + 16))); // inside a block, not its start
    vramFree(addressAt(kVramSize - 16));       // in the top gap
    vramFree(&outsideVideoMemory);
    EXPECT_EQ(take(16), block + 0x100) << "every block is still in place";
}

} // namespace
