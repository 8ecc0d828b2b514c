// The PNG reader: every kind of PNG becomes the same RGBA layout, and nothing it is given can make it write past the
// caller's buffer or leak.
#include "gfx/texture_cache.h"
#include "png_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    enum { None, PaletteAlpha, ColourKey } transparency;
};

// Odd sizes, so that the interlace passes cover the picture unevenly.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

PngPicture pictureOf(const PngKind& kind, unsigned seed) {
    PngPicture p = makeVariedPicture(kWidth, kHeight, kind.colorType, kind.bitDepth, kind.interlaced, seed);
    if (kind.transparency == PngKind::PaletteAlpha) {
        // Fewer alpha entries than palette entries: the rest stay opaque.
        for (size_t i = 0; i + 1 < p.palette.size(); ++i) p.paletteAlpha.push_back(uint8_t(i * 37 + 5));
    } else if (kind.transparency == PngKind::ColourKey) {
        // The first pixel's colour becomes the transparent one, so at least one pixel matches it.
        png_color_16 key{};
        if (kind.colorType == PNG_COLOR_TYPE_GRAY) {
            key.gray = p.samples[0];
        } else {
            key.red = p.samples[0];
            key.green = p.samples[1];
            key.blue = p.samples[2];
        }
        p.transparentColour = key;
    }
    return p;
}

std::vector<uint8_t> decode(const std::string& path, size_t capacity, int& result) {
    std::vector<uint8_t> out(capacity, 0xCD);
    result = TextureCache::loadPngImage(path.c_str(), out.data(), capacity);
    return out;
}

TEST(PngReader, DecodesEveryColourTypeDepthAndInterlacingToRgba) {
    const PngKind kinds[] = {
        {"rgb8", PNG_COLOR_TYPE_RGB, 8, false, PngKind::None},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, PngKind::None},
        {"rgb8 colour key", PNG_COLOR_TYPE_RGB, 8, false, PngKind::ColourKey},
        {"rgb16 colour key", PNG_COLOR_TYPE_RGB, 16, true, PngKind::ColourKey},
        {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, PngKind::None},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, PngKind::None},
        {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false, PngKind::None},
        {"palette2 alpha", PNG_COLOR_TYPE_PALETTE, 2, false, PngKind::PaletteAlpha},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, true, PngKind::None},
        {"palette8 alpha", PNG_COLOR_TYPE_PALETTE, 8, false, PngKind::PaletteAlpha},
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, PngKind::None},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, false, PngKind::None},
        {"grey4 colour key", PNG_COLOR_TYPE_GRAY, 4, false, PngKind::ColourKey},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, true, PngKind::None},
        {"grey16 colour key", PNG_COLOR_TYPE_GRAY, 16, false, PngKind::ColourKey},
        {"grey alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, PngKind::None},
        {"grey alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, PngKind::None},
        {"rgba8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, PngKind::None},
        {"palette8 alpha interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, PngKind::PaletteAlpha},
    };
    TempDir dir;
    unsigned seed = 1;
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const PngPicture picture = pictureOf(kind, seed++);
        const std::string path = dir.file("picture.png");
        writeFileBytes(path, encodePng(picture));

        const std::vector<uint8_t> expected = expectedRgba(picture);
        int result = 0;
        const std::vector<uint8_t> out = decode(path, expected.size() + 8, result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + expected.size()), expected);
        // Nothing after the picture is touched.
        EXPECT_EQ(std::vector<uint8_t>(out.end() - 8, out.end()), std::vector<uint8_t>(8, 0xCD));
    }
}

TEST(PngReader, LaysRowsOutWithoutGaps) {
    // 2 x 2 RGB: pixel (1, 1) is the fourth 32-bit word, and every pixel gets alpha 0xFF.
    PngPicture p;
    p.width = 2;
    p.height = 2;
    p.samples = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TempDir dir;
    writeFileBytes(dir.file("two.png"), encodePng(p));
    uint32_t words[4] = {};
    ASSERT_EQ(TextureCache::loadPngImage(dir.file("two.png").c_str(), words, sizeof words), 0);
    EXPECT_EQ(words[3], 0xFF0C0B0Au); // little-endian 0xAABBGGRR
    EXPECT_EQ(words[0], 0xFF030201u);
}

TEST(PngReader, RefusesAPictureLargerThanTheBuffer) {
    TempDir dir;
    const PngPicture picture = makeVariedPicture(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 3);
    writeFileBytes(dir.file("big.png"), encodePng(picture));

    int result = 0;
    std::vector<uint8_t> out = decode(dir.file("big.png"), 4 * 4 * 4 - 1, result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out, std::vector<uint8_t>(4 * 4 * 4 - 1, 0xCD)) << "a refused picture writes nothing";

    out = decode(dir.file("big.png"), 4 * 4 * 4, result);
    EXPECT_EQ(result, 0) << "a picture that exactly fills the buffer is fine";
}

TEST(PngReader, MissingFileFailsSilently) {
    testing::internal::CaptureStdout();
    uint8_t out[16];
    EXPECT_EQ(TextureCache::loadPngImage("/nonexistent/kokmelo/none.png", out, sizeof out), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PngReader, BrokenFilesFailWithoutHarm) {
    TempDir dir;
    const std::string path = dir.file("broken.png");
    const PngPicture picture = makeVariedPicture(9, 6, PNG_COLOR_TYPE_PALETTE, 4, true, 7);
    const std::vector<uint8_t> good = encodePng(picture);
    const size_t capacity = 9 * 6 * 4;

    // Every cut of the file, down to nothing, is refused.
    for (size_t length = 0; length < good.size(); ++length) {
        writeFileBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + length));
        int result = 0;
        decode(path, capacity, result);
        EXPECT_EQ(result, -1) << "file cut to " << length << " of " << good.size() << " bytes";
    }

    // A damaged image data chunk (its checksum no longer matches) and a file that is no PNG at all.
    std::vector<uint8_t> damaged = good;
    const auto idat = std::search(damaged.begin(), damaged.end(), "IDAT", "IDAT" + 4);
    ASSERT_NE(idat, damaged.end());
    idat[6] ^= 0x55;
    const std::vector<uint8_t> notPng(200, 'x');
    // A text chunk after the header that claims 2 GiB: skipped, not allocated, and the file ends inside it.
    const uint8_t hugeChunk[] = {0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b', 'c'};
    std::vector<uint8_t> hugeText(33 + sizeof hugeChunk);
    std::copy(good.begin(), good.begin() + 33, hugeText.begin());
    std::copy(std::begin(hugeChunk), std::end(hugeChunk), hugeText.begin() + 33);
    for (const auto& bytes : {damaged, notPng, hugeText}) {
        writeFileBytes(path, bytes);
        int result = 0;
        decode(path, capacity, result);
        EXPECT_EQ(result, -1);
    }
}

} // namespace
