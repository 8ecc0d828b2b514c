// Buffers, clears, copies, swaps, the display switch and faulty lists.
#include "ge_fixture.h"
#include "pspdisplay.h"

#include <cstring>
#include <string>

namespace getest {
namespace {

using BufferTest = Screen;

TEST_F(BufferTest, ClearFillsInsideTheScissorAndKeepsDestinationAlpha) {
    fillPixels(0x7F000000);
    start();
    sceGuScissor(10, 20, 30, 40);
    sceGuClearColor(0xFF1009B2);
    sceGuClearDepth(0x1234);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    finish();
    EXPECT_EQ(pixel(10, 20), 0x7F1009B2u);
    EXPECT_EQ(pixel(29, 39), 0x7F1009B2u);
    EXPECT_EQ(depthAt(29, 39), 0x1234);
    EXPECT_EQ(pixel(30, 39), 0x7F000000u); // exclusive ends
    EXPECT_EQ(pixel(29, 40), 0x7F000000u);
    EXPECT_EQ(pixel(9, 20), 0x7F000000u);
    EXPECT_EQ(depthAt(30, 39), 0);
}

TEST_F(BufferTest, ClearWithoutScissorCoversTheScreenOnlyAndStencilSetsAlpha) {
    start();
    sceGuDisable(GU_SCISSOR_TEST);
    sceGuClearColor(0x00332211);
    sceGuClearStencil(0x40);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT);
    finish();
    EXPECT_EQ(pixel(0, 0), 0x40332211u);
    EXPECT_EQ(pixel(479, 271), 0x40332211u);
    EXPECT_EQ(pixel(480, 0), 0u); // the 32 columns past the screen are left alone
}

TEST_F(BufferTest, CopyImageMovesARawBlockIgnoringScissor) {
    alignas(16) static uint32_t source[6 * 5];
    for (int i = 0; i < 6 * 5; ++i) source[i] = 0x01000000u * uint32_t(i) + 0x00ABCDEFu;
    start();
    sceGuScissor(0, 0, 1, 1);
    // A 4 x 3 block from (1, 2) of a 6-pixel-wide source to (100, 50) of the draw buffer.
    sceGuCopyImage(GU_PSM_8888, 1, 2, 4, 3, 6, source, 100, 50, 512, vramAt(kDrawOffset));
    sceGuTexSync();
    finish();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(100 + x, 50 + y), source[(2 + y) * 6 + 1 + x]) << x << "," << y;
    EXPECT_EQ(pixel(104, 50), 0u);
    EXPECT_EQ(pixel(100, 53), 0u);
}

TEST_F(BufferTest, CopyImageOutsideVideoMemoryIsRefused) {
    alignas(16) static uint32_t source[16];
    alignas(16) static uint32_t notVram[16];
    testing::internal::CaptureStderr();
    start();
    sceGuCopyImage(GU_PSM_8888, 0, 0, 4, 4, 4, source, 0, 0, 4, notVram);           // destination in main memory
    sceGuCopyImage(GU_PSM_8888, 0, 0, 4, 4, 512, vramAt(0), 0, 270, 512,
                   vramAt(0x200000 - 512 * 4 * 272)); // runs off the end of video memory
    finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("does not lie in video memory"), std::string::npos) << err;
    for (uint32_t v : notVram) EXPECT_EQ(v, 0u);
}

// A clear followed by a copy: wherever the copy does not overwrite the cleared pixels, or reads them, or something
// between the two reads them, the clear shows. Cleared pixels are 0x7F000044 (alpha kept), old ones 0x7F000000.
TEST_F(BufferTest, AClearShowsWhereTheNextCopyDoesNotOverwriteIt) {
    alignas(16) static uint32_t screen[480 * 272];
    for (uint32_t i = 0; i < 480 * 272; ++i) screen[i] = 0x12000000u + i;
    uint8_t* const draw = vramAt(kDrawOffset);
    struct Case {
        const char* name;
        void (*between)(); // commands recorded between the clear and the copy
        int width, height; // of the copy to (0, 0), from `screen`, or from the draw buffer when fromDraw
        bool fromDraw;
        bool unreadableSource;
        int x, y;          // a pixel to look at
        uint32_t expected; // 0: the copy's pixel from `screen`
    };
    const uint32_t cleared = 0x7F000044u;
    const Case cases[] = {
        {"whole screen", [] { sceGuClearColor(0x00000099); }, 480, 272, false, false, 479, 271, 0},
        {"whole screen, first pixel", nullptr, 480, 272, false, false, 0, 0, 0},
        {"one row short", nullptr, 480, 271, false, false, 7, 271, cleared},
        {"one column short", nullptr, 479, 272, false, false, 479, 9, cleared},
        {"copy reading the cleared pixels", nullptr, 480, 272, true, false, 3, 3, cleared},
        {"unreadable source", nullptr, 480, 272, false, true, 3, 3, cleared},
        {"a draw in between reads the cleared pixels as its texture",
         [] {
             sceGuScissor(0, 0, 512, 272);
             sceGuEnable(GU_TEXTURE_2D);
             sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
             sceGuTexMode(GU_PSM_8888, 0, 0, 0);
             sceGuTexImage(0, 16, 16, 512, vramAt(kDrawOffset));
             struct V {
                 float u, v, x, y, z;
             };
             auto* v = static_cast<V*>(sceGuGetMemory(2 * sizeof(V)));
             v[0] = {0, 0, 490, 0, 0};
             v[1] = {16, 16, 506, 16, 0};
             sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, v);
         },
         480, 272, false, false, 495, 5, cleared},
    };
    for (const Case& c : cases) {
        fillPixels(0x7F000000);
        fillDepth(0x1111);
        testing::internal::CaptureStderr();
        start();
        sceGuClearColor(0x00000044);
        sceGuClearDepth(0x2222);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
        if (c.between) c.between();
        void* source = c.unreadableSource ? reinterpret_cast<void*>(uintptr_t{0x1000})
                       : c.fromDraw       ? static_cast<void*>(draw)
                                          : static_cast<void*>(screen);
        sceGuCopyImage(GU_PSM_8888, 0, 0, c.width, c.height, c.fromDraw ? 512 : 480, source, 0, 0, 512, draw);
        finish();
        testing::internal::GetCapturedStderr();
        const uint32_t expected = c.expected ? c.expected : screen[c.y * 480 + c.x];
        EXPECT_EQ(pixel(c.x, c.y), expected) << c.name;
        EXPECT_EQ(depthAt(3, 3), 0x2222) << c.name; // the depth clear is never left out
    }
}

TEST_F(BufferTest, SwapAndDisplayShowTheRightBuffer) {
    void* top = nullptr;
    start();
    finish();
    sceGuDisplay(GU_TRUE);
    sceDisplayGetFrameBuf(&top, nullptr, nullptr, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, vramAt(kDispOffset));

    EXPECT_EQ(sceGuSwapBuffers(), vramOffset(kDispOffset)); // the new draw buffer
    sceDisplayGetFrameBuf(&top, nullptr, nullptr, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, vramAt(kDrawOffset));

    start(); // draws into the new draw buffer
    sceGuClearColor(0xFF0000FF);
    sceGuClear(GU_COLOR_BUFFER_BIT);
    finish();
    EXPECT_EQ(pixel(5, 5, kDispOffset) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixel(5, 5, kDrawOffset), 0u);

    EXPECT_EQ(sceGuSwapBuffers(), vramOffset(kDrawOffset));
    sceGuDisplay(GU_FALSE);
    sceDisplayGetFrameBuf(&top, nullptr, nullptr, PSP_DISPLAY_SETBUF_NEXTFRAME);
    EXPECT_EQ(top, nullptr);
}

TEST_F(BufferTest, AFullListIsReportedOnceAndNeverWrittenPast) {
    alignas(16) static uint32_t small[64 + 16];
    for (uint32_t& w : small) w = 0xDEADBEEF;
    testing::internal::CaptureStderr();
    sceGuStartSized(GU_DIRECT, small, 64 * 4);
    sceGuClearColor(0x00000042);
    sceGuClear(GU_COLOR_BUFFER_BIT);
    void* inList = sceGuGetMemory(16);
    for (int i = 0; i < 200; ++i) sceGuClearColor(0x00000099);
    void* afterOverflow = sceGuGetMemory(48);
    ASSERT_NE(afterOverflow, nullptr);
    std::memset(afterOverflow, 0x55, 48); // harmless
    EXPECT_TRUE(inList >= static_cast<void*>(small) && inList < static_cast<void*>(small + 64));
    EXPECT_FALSE(afterOverflow >= static_cast<void*>(small) && afterOverflow < static_cast<void*>(small + 80));
    finish();
    const std::string err = testing::internal::GetCapturedStderr();
    for (int i = 64; i < 80; ++i) EXPECT_EQ(small[i], 0xDEADBEEFu) << i;
    EXPECT_EQ(pixel(0, 0), 0x00000042u); // what was recorded before the overflow is drawn
    size_t first = err.find("is full");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("is full", first + 1), std::string::npos) << err;
}

TEST_F(BufferTest, ACorruptedListIsReportedAndSkipped) {
    // The game scribbles over its list between finishing and syncing it: the first clear's header becomes an
    // unknown command of one word.
    testing::internal::CaptureStderr();
    start();
    sceGuClearColor(0x00000022);
    uint32_t* firstClear = nullptr;
    sceGuClear(GU_COLOR_BUFFER_BIT);
    sceGuClearColor(0x00000033);
    sceGuClear(GU_COLOR_BUFFER_BIT);
    const int bytes = sceGuFinish();
    // Find the two clear headers (opcode 0x05, one payload word) and break the first one.
    int clears = 0;
    for (int i = 0; i < bytes / 4; ++i)
        if (list[i] == ((0x05u << 24) | 1u) && clears++ == 0) firstClear = list + i;
    ASSERT_EQ(clears, 2);
    *firstClear = (0x7Eu << 24) | 1u;
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    EXPECT_EQ(pixel(0, 0), 0x00000033u); // the later clear still ran

    // A length that runs past the list's end stops the list.
    start();
    sceGuClearColor(0x00000044);
    sceGuClear(GU_COLOR_BUFFER_BIT);
    const int bytes2 = sceGuFinish();
    for (int i = 0; i < bytes2 / 4; ++i)
        if (list[i] == ((0x05u << 24) | 1u)) list[i] = (0x05u << 24) | 0xFFFFu;
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    EXPECT_EQ(pixel(0, 0), 0x00000033u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unknown command 0x7e"), std::string::npos) << err;
    EXPECT_NE(err.find("runs past the end"), std::string::npos) << err;
}

TEST_F(BufferTest, BadTexturesAndVerticesAreReportedAndSkipped) {
    struct V {
        float u, v;
        uint32_t color;
        float x, y, z;
    };
    alignas(16) static uint32_t mainMemoryTexture[4 * 4];
    for (uint32_t& t : mainMemoryTexture) t = 0xFF00FF00;
    auto sprite = [](float x) {
        auto* v = static_cast<V*>(sceGuGetMemory(2 * sizeof(V)));
        v[0] = {0, 0, 0xFF0000FF, x, 0, 0};
        v[1] = {4, 4, 0xFF0000FF, x + 4, 4, 0};
        sceGuDrawArray(GU_SPRITES, GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr,
                       v);
    };
    testing::internal::CaptureStderr();
    start();
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGBA);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 4, 4, 4, reinterpret_cast<void*>(uintptr_t{0x1000})); // nothing is mapped there
    sprite(0);
    sceGuTexImage(0, 4, 4, 4, mainMemoryTexture); // textures may live in main memory
    sprite(10);
    sceGuTexMode(GU_PSM_T8, 0, 0, 0); // a palette format: drawn untextured
    sprite(20);
    sprite(30);
    sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr,
                   reinterpret_cast<void*>(uintptr_t{0x2000}));
    finish();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pixel(1, 1), 0u);                        // skipped
    EXPECT_EQ(pixel(11, 1) & 0xFFFFFF, 0x00FF00u);     // texel
    EXPECT_EQ(pixel(21, 1) & 0xFFFFFF, 0x0000FFu);     // vertex colour
    EXPECT_EQ(pixel(31, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_NE(err.find("texture at 0x1000"), std::string::npos) << err;
    EXPECT_NE(err.find("vertex data at 0x2000"), std::string::npos) << err;
    const size_t format = err.find("texture format 5 cannot be drawn");
    ASSERT_NE(format, std::string::npos) << err;
    EXPECT_EQ(err.find("texture format 5 cannot be drawn", format + 1), std::string::npos) << err; // once
}

} // namespace
} // namespace getest
