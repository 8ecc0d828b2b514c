// The keyboard's images: each of the size the keyboard is drawn at, decoded into a power-of-two texture in main
// memory, all eight or none.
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
    // Each page's whole keyboard is 150 x 150, its highlighted cells 192 x 192.
    static int sideOf(int image) { return image % 2 == 0 ? 150 : 192; }
    void writeAll() const {
        for (int i = 0; i < 8; ++i)
            folder_.write(kKeyboardFiles[i], encodePng(solidPicture(sideOf(i), sideOf(i), 0x204060FF)));
    }
    static bool nothingHeld() {
        for (const KeyboardImage& image : keyboardState().images)
            if (image.pixels) return false;
        return !keyboardState().loaded;
    }
    KeyboardFolder folder_;
};

TEST_F(KeyboardImages, EachImageLiesInTheTopLeftCornerOfItsTexture) {
    PngPicture varied = makeVariedPicture(150, 150, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 7);
    writeAll();
    folder_.write(kKeyboardFiles[2], encodePng(varied));
    ASSERT_TRUE(loadKeyboard());
    const KeyboardState& keyboard = keyboardState();
    ASSERT_TRUE(keyboard.loaded);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kKeyboardFiles[i]);
        const KeyboardImage& image = keyboard.images[i];
        EXPECT_EQ(image.imageWidth, sideOf(i));
        EXPECT_EQ(image.imageHeight, sideOf(i));
        EXPECT_EQ(image.textureWidth, 256);
        EXPECT_EQ(image.textureHeight, 256);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels) % 16, 0u);
    }

    // The image in the top-left corner, row by row; transparent texels beside and below it.
    const KeyboardImage& image = keyboard.images[2];
    const std::vector<uint8_t> expected = expectedRgba(varied);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint32_t want = 0;
            if (x < 150 && y < 150) std::memcpy(&want, &expected[(size_t(y) * 150 + x) * 4], 4);
            ASSERT_EQ(image.pixels[y * 256 + x], want) << x << "," << y;
        }
    }

    // Loading again keeps what is there; closing frees it, and closing again does nothing.
    uint32_t* first = image.pixels;
    EXPECT_TRUE(loadKeyboard());
    EXPECT_EQ(keyboard.images[2].pixels, first);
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
    const std::vector<uint8_t> good = encodePng(solidPicture(150, 150, 0x204060FF));
    struct Fault {
        const char* name;
        std::vector<uint8_t> bytes;
        bool missing = false;
        const char* size = nullptr; // a picture of another size is said so, with its size
    };
    const Fault faults[] = {
        {"missing", {}, true},
        {"empty", {}},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"one pixel", encodePng(solidPicture(1, 1, 0x204060FF)), false, "1x1"},
        {"a line", encodePng(solidPicture(512, 1, 0x204060FF)), false, "512x1"},
        {"a size of its own", encodePng(solidPicture(37, 23, 0x204060FF)), false, "37x23"},
        {"larger than the score panel leaves", encodePng(solidPicture(300, 300, 0x204060FF)), false, "300x300"},
        {"huge", headerClaiming(60000, 60000), false, "60000x60000"},
        {"no image data", headerClaiming(150, 150)},
    };
    for (int bad : {0, 3, 7}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(testing::Message() << kKeyboardFiles[bad] << ": " << fault.name);
            writeAll();
            if (fault.missing)
                std::remove(("graphics/" + std::string(kKeyboardFiles[bad])).c_str());
            else
                folder_.write(kKeyboardFiles[bad], fault.bytes);
            testing::internal::CaptureStdout();
            EXPECT_FALSE(loadKeyboard());
            const std::string said = testing::internal::GetCapturedStdout();
            const std::string side = std::to_string(sideOf(bad));
            if (fault.size) {
                EXPECT_EQ(said, "Couldn't load ./graphics/" + std::string(kKeyboardFiles[bad]) + " : the picture is " +
                                    fault.size + ", not " + side + "x" + side + "\n");
            }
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
    writeAll();
    EXPECT_TRUE(loadKeyboard());
}

} // namespace
