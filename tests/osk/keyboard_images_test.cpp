// The keyboard's images: decoded into power-of-two textures in main memory, all eight or none.
#include "keyboard_files.h"

#include "osk/keyboard.h"
#include "osk/keyboard_state.h"
#include "gfx/texture_cache.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {

class KeyboardImages : public ::testing::Test {
protected:
    void TearDown() override { closeKeyboard(); }
    void writeAll(int width, int height) const {
        for (const char* name : kKeyboardFiles) folder_.write(name, encodePng(solidPicture(width, height, 0x204060FF)));
    }
    static bool nothingHeld() {
        for (const KeyboardImage& image : keyboardState().images)
            if (image.pixels) return false;
        return !keyboardState().loaded;
    }
    KeyboardFolder folder_;
};

TEST_F(KeyboardImages, EachImageGetsTheSmallestPowerOfTwoTextureAroundIt) {
    struct Size {
        int width, height, textureWidth, textureHeight;
    };
    const Size sizes[8] = {{64, 64, 64, 64},    {100, 60, 128, 64}, {1, 1, 1, 1},     {512, 512, 512, 512},
                           {150, 150, 256, 256}, {192, 192, 256, 256}, {257, 3, 512, 4}, {3, 129, 4, 256}};
    PngPicture varied = makeVariedPicture(100, 60, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 7);
    for (int i = 0; i < 8; ++i)
        folder_.write(kKeyboardFiles[i], encodePng(i == 1 ? varied : solidPicture(sizes[i].width, sizes[i].height,
                                                                                  0x11223344)));
    ASSERT_TRUE(loadKeyboard());
    const KeyboardState& keyboard = keyboardState();
    ASSERT_TRUE(keyboard.loaded);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kKeyboardFiles[i]);
        const KeyboardImage& image = keyboard.images[i];
        EXPECT_EQ(image.imageWidth, sizes[i].width);
        EXPECT_EQ(image.imageHeight, sizes[i].height);
        EXPECT_EQ(image.textureWidth, sizes[i].textureWidth);
        EXPECT_EQ(image.textureHeight, sizes[i].textureHeight);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels) % 16, 0u);
    }

    // The image in the top-left corner, row by row; transparent texels beside and below it.
    const KeyboardImage& image = keyboard.images[1];
    const std::vector<uint8_t> expected = expectedRgba(varied);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            uint32_t want = 0;
            if (x < 100 && y < 60) std::memcpy(&want, &expected[(size_t(y) * 100 + x) * 4], 4);
            ASSERT_EQ(image.pixels[y * 128 + x], want) << x << "," << y;
        }
    }

    // Loading again keeps what is there; closing frees it, and closing again does nothing.
    uint32_t* first = image.pixels;
    EXPECT_TRUE(loadKeyboard());
    EXPECT_EQ(keyboard.images[1].pixels, first);
    closeKeyboard();
    EXPECT_TRUE(nothingHeld());
    closeKeyboard();
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    auto put32 = [&png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(v >> shift));
    };
    put32(uint32_t(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(uint32_t(crc32(0, png.data() + typeAt, uInt(png.size() - typeAt))));
}

// A well-formed start of an 8-bit RGBA PNG of this size whose image data is empty.
std::vector<uint8_t> headerClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {});
    appendChunk(png, "IEND", {});
    return png;
}

// The "huge" image of the next test is refused for its size: its header reads well.
TEST_F(KeyboardImages, TheSizeOfAHugeImageReadsFromItsHeaderAlone) {
    folder_.write("huge.png", headerClaiming(60000, 60000));
    uint32_t width = 0, height = 0;
    ASSERT_EQ(TextureCache::readPngSize("graphics/huge.png", width, height), 0);
    EXPECT_EQ(width, 60000u);
    EXPECT_EQ(height, 60000u);
}

TEST_F(KeyboardImages, OneBadImageLeavesNothingLoadedAndTheInputWorking) {
    const std::vector<uint8_t> good = encodePng(solidPicture(4, 4, 0x204060FF));
    struct Fault {
        const char* name;
        std::vector<uint8_t> bytes;
        bool missing = false;
    };
    const Fault faults[] = {
        {"missing", {}, true},
        {"empty", {}},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"wider than a texture", encodePng(solidPicture(513, 1, 0x204060FF))},
        {"taller than a texture", encodePng(solidPicture(1, 513, 0x204060FF))},
        {"huge", headerClaiming(60000, 60000)},
        {"no image data", headerClaiming(16, 16)},
    };
    for (int bad : {0, 3, 7}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(testing::Message() << kKeyboardFiles[bad] << ": " << fault.name);
            writeAll(4, 4);
            if (fault.missing)
                std::remove(("graphics/" + std::string(kKeyboardFiles[bad])).c_str());
            else
                folder_.write(kKeyboardFiles[bad], fault.bytes);
            EXPECT_FALSE(loadKeyboard());
            EXPECT_TRUE(nothingHeld());
            testing::internal::CaptureStderr();
            drawKeyboard(); // draws nothing: no list is open, and nothing complains of that
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            keyboardState().mode = 0;
            keyboardState().previousButtons = 0;
            EXPECT_EQ(readKeyboardKey(SceCtrlData{0, PSP_CTRL_CROSS, 0, 0, {}}), 'b');
        }
    }
    // Mended, the images load.
    writeAll(4, 4);
    EXPECT_TRUE(loadKeyboard());
}

} // namespace
