// A screen set up as the game sets it up (draw buffer at 0, display at 0x88000, depth at 0x110000, 512 pixels a row),
// a list buffer to record into, and readers for what landed in video memory.
#pragma once
#include "pspge.h"
#include "pspgu.h"
#include "pspgum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace getest {

constexpr uint32_t kDrawOffset = 0x000000;
constexpr uint32_t kDispOffset = 0x088000;
constexpr uint32_t kDepthOffset = 0x110000;
constexpr uint32_t kFreeOffset = 0x154000; // first byte after the frame and depth buffers

inline void* vramOffset(uint32_t offset) { return reinterpret_cast<void*>(uintptr_t(offset)); }
inline uint8_t* vramAt(uint32_t offset) { return static_cast<uint8_t*>(sceGeEdramGetAddr()) + offset; }

// The projection and view the game draws its 3D pieces with (75 degrees, 16:9, near 0.5, far 1000), and no model
// transform: recorded into the open list.
void gamePerspective();

class Screen : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a list in the fixture's buffer; finish() records the end and runs it.
    void start();
    void finish();

    uint32_t pixel(int x, int y, uint32_t bufferOffset = kDrawOffset) const;
    uint16_t depthAt(int x, int y) const;
    void fillPixels(uint32_t value);
    void fillDepth(uint16_t value);

    alignas(16) static inline uint32_t list[64 * 1024];
};

} // namespace getest
