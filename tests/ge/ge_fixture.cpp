/*
 * Sets up the test screen and reads back what the engine drew. SetUp records one list that places
 * the draw, display and depth buffers at fixed video-memory offsets, runs it, then clears the draw
 * buffer and depth by writing memory directly. Tests wrap their drawing in start() and finish(),
 * which waits for the list to complete, so the readers afterwards see final pixels. Every buffer
 * is 512 pixels a row, with 4 bytes a colour and 2 a depth.
 */
#include "ge_fixture.h"

#include <cstring>

namespace getest {

void gamePerspective() {
    sceGumMatrixMode(GU_PROJECTION);
    sceGumLoadIdentity();
    sceGumPerspective(75.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    sceGumMatrixMode(GU_VIEW);
    sceGumLoadIdentity();
    sceGumMatrixMode(GU_MODEL);
    sceGumLoadIdentity();
}

void Screen::SetUp() {
    sceGuInit();
    start();
    sceGuDrawBuffer(GU_PSM_8888, vramOffset(kDrawOffset), 512);
    sceGuDispBuffer(480, 272, vramOffset(kDispOffset), 512);
    sceGuDepthBuffer(vramOffset(kDepthOffset), 512);
    // Subtracting the viewport's top-left corner (2048 - 240, 2048 - 136) makes screen coordinate
    // (0, 0) the buffer's first pixel.
    sceGuOffset(2048 - 240, 2048 - 136);
    sceGuViewport(2048, 2048, 480, 272);
    sceGuDepthRange(50000, 10000);
    sceGuScissor(0, 0, 480, 272);
    sceGuEnable(GU_SCISSOR_TEST);
    finish();
    fillPixels(0);
    fillDepth(0);
}

void Screen::TearDown() { sceGuTerm(); }

void Screen::start() { sceGuStartSized(GU_DIRECT, list, sizeof list); }

void Screen::finish() {
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
}

uint32_t Screen::pixel(int x, int y, uint32_t bufferOffset) const {
    uint32_t v;
    std::memcpy(&v, vramAt(bufferOffset) + (size_t(y) * 512 + x) * 4, 4);
    return v;
}

uint16_t Screen::depthAt(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, vramAt(kDepthOffset) + (size_t(y) * 512 + x) * 2, 2);
    return v;
}

void Screen::fillPixels(uint32_t value) {
    auto* p = reinterpret_cast<uint32_t*>(vramAt(kDrawOffset));
    for (size_t i = 0; i < 512 * 272; ++i) p[i] = value;
}

void Screen::fillDepth(uint16_t value) {
    auto* p = reinterpret_cast<uint16_t*>(vramAt(kDepthOffset));
    for (size_t i = 0; i < 512 * 272; ++i) p[i] = value;
}

} // namespace getest
