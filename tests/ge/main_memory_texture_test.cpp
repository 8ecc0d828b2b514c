// Textures in main memory, as the on-screen keyboard keeps its images: the engine reads them where they lie, in
// every list anew, and refuses an extent that is not mapped without touching it.
#include "ge_fixture.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace getest {
namespace {

class MainMemoryTexture : public Screen {
protected:
    struct Vertex {
        float u, v;
        uint32_t color;
        float x, y, z;
    };

    // Texels (u0, v0) to (u1, v1) onto the screen rectangle (x0, y0) to (x1, y1), replacing the colour.
    void drawTexture(const void* texels, int width, int height, float u0, float v0, float u1, float v1, float x0,
                     float y0, float x1, float y1) {
        start();
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, width, height, width, texels);
        auto* v = static_cast<Vertex*>(sceGuGetMemory(2 * sizeof(Vertex)));
        v[0] = {u0, v0, 0xFFFFFFFF, x0, y0, 0};
        v[1] = {u1, v1, 0xFFFFFFFF, x1, y1, 0};
        sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2,
                       nullptr, v);
        finish();
    }
};

uint32_t texelAt(int x, int y, uint32_t salt) {
    return 0xFF000000u | uint32_t(x * 2) | uint32_t(y * 4) << 8 | salt << 16;
}

TEST_F(MainMemoryTexture, HeapTexelsAreReadWhereTheyLieAndAnewInEveryList) {
    // 128 x 64 texels on the heap, as a 100 x 60 image gets them.
    auto* texels = static_cast<uint32_t*>(std::aligned_alloc(16, 128 * 64 * 4));
    ASSERT_NE(texels, nullptr);
    for (uint32_t salt : {0x11u, 0x77u}) {
        SCOPED_TRACE(salt);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) texels[y * 128 + x] = texelAt(x, y, salt);
        fillPixels(0);
        drawTexture(texels, 128, 64, 0, 0, 100, 60, 10, 20, 110, 80);    // 1:1
        drawTexture(texels, 128, 64, 0, 0, 100, 60, 200, 100, 400, 220); // twice the size
        for (int y = 0; y < 60; y += 7) {
            for (int x = 0; x < 100; x += 9) {
                ASSERT_EQ(pixel(10 + x, 20 + y) & 0xFFFFFF, texelAt(x, y, salt) & 0xFFFFFF) << x << "," << y;
                ASSERT_EQ(pixel(200 + 2 * x + 1, 100 + 2 * y + 1) & 0xFFFFFF, texelAt(x, y, salt) & 0xFFFFFF)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(pixel(110, 20), 0u);
        EXPECT_EQ(pixel(400, 100), 0u);
    }
    std::free(texels);
}

TEST_F(MainMemoryTexture, UnmappedTexelsAreRefusedAndTheDrawSkipped) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    auto* mapping = static_cast<uint8_t*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                                               -1, 0));
    ASSERT_NE(mapping, MAP_FAILED);
    ASSERT_EQ(munmap(mapping + page, page), 0);
    // A 4 x 4 texture at the end of the first page fits; one of 64 x 64 runs into the unmapped page.
    uint8_t* fits = mapping + page - 64;
    for (size_t i = 0; i < 64; i += 4) *reinterpret_cast<uint32_t*>(fits + i) = 0xFF00C000;

    testing::internal::CaptureStderr();
    drawTexture(fits, 4, 4, 0, 0, 4, 4, 0, 0, 4, 4);
    drawTexture(mapping, 64, 64, 0, 0, 64, 64, 10, 0, 74, 64);
    ASSERT_EQ(munmap(mapping, page), 0);
    drawTexture(fits, 4, 4, 0, 0, 4, 4, 100, 0, 104, 4); // freed since
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(pixel(1, 1) & 0xFFFFFF, 0x00C000u);
    EXPECT_EQ(pixel(11, 1), 0u);
    EXPECT_EQ(pixel(101, 1), 0u);
    EXPECT_NE(err.find("(16384 bytes) is not readable memory; draw skipped"), std::string::npos) << err;
    EXPECT_NE(err.find("(64 bytes) is not readable memory; draw skipped"), std::string::npos) << err;
}

} // namespace
} // namespace getest
