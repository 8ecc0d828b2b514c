// The texture cache: loading a list into video memory, the swizzled layout, binding by id, and the "TC:" messages.
#include "gfx/texture_cache.h"
#include "gfx/vram_allocator.h"
#include "png_fixture.h"
#include "temp_dir.h"

#include <pspge.h>
#include <pspgu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The GU calls of bindTexture, recorded instead of drawn.
struct TextureBinding {
    int format, maxMips, a2, swizzle;
    int mipmap, width, height, bufferWidth;
    const void* address;
    bool operator==(const TextureBinding&) const = default;
};
static std::vector<TextureBinding> bindings;

// The texture cache under test calls this definition, so each bind is recorded rather than drawn.
// Each call opens a new record; its image fields stay -1 and its address null until sceGuTexImage
// fills them in.
void sceGuTexMode(int tpsm, int maxmips, int a2, int swizzle) {
    bindings.push_back({tpsm, maxmips, a2, swizzle, -1, -1, -1, -1, nullptr});
}
void sceGuTexImage(int mipmap, int width, int height, int tbw, const void* tbp) {
    // A bind that sets the image before the mode fails the test here, and this function returns
    // without writing anything.
    ASSERT_FALSE(bindings.empty()) << "sceGuTexImage without sceGuTexMode";
    // Only the newest record is completed, so each sceGuTexImage belongs to the sceGuTexMode just
    // before it.
    TextureBinding& b = bindings.back();
    b.mipmap = mipmap;
    b.width = width;
    b.height = height;
    b.bufferWidth = tbw;
    b.address = tbp;
}

namespace {

// The `{}` zero-fills fileName, and strncpy copies at most one byte fewer than the buffer holds. A
// name that is too long is therefore cut, but it still ends in a NUL.
TextureDescriptor row(int id, int format, int width, int height, bool swizzle, int fileType, const std::string& name) {
    TextureDescriptor d{id, format, width, height, swizzle, fileType, {}};
    std::strncpy(d.fileName, name.c_str(), sizeof d.fileName - 1);
    return d;
}

// The record a plain bind should leave: maxMips, a2 and the mipmap level are 0, and the buffer
// width equals the width. For example, binding(GU_PSM_8888, true, 16, 16, p) gives {8888, 0, 0, 1,
// 0, 16, 16, 16, p}.
TextureBinding binding(int format, bool swizzled, int width, int height, const void* address) {
    return {format, 0, 0, swizzled ? 1 : 0, 0, width, height, width, address};
}

class TextureCacheTest : public testing::Test {
protected:
    // bindings is a global shared by every test, so records from an earlier test must not leak in.
    void SetUp() override { bindings.clear(); }
    void TearDown() override {
        // Every test gives its video memory back: the next block starts at the bottom again.
        void* probe = vramAlloc(16);
        // An empty allocator places its first block at the base of video memory. Any texture a
        // test failed to free would push the probe higher.
        EXPECT_EQ(probe, sceGeEdramGetAddr()) << "video memory was not given back";
        vramFree(probe);
    }

    // Writes a PNG of varied RGBA pixels and returns the pixels.
    std::vector<uint8_t> writeRgbaPng(const std::string& name, int width, int height, unsigned seed) {
        const PngPicture picture = makeVariedPicture(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, seed);
        writeFileBytes(dir.file(name), encodePng(picture));
        return expectedRgba(picture);
    }

    // Loads the rows and returns what the cache printed.
    std::string load(TextureCache& cache, const std::vector<TextureDescriptor>& rows, const std::string& folder) {
        // Only the load is captured, so the returned text holds nothing but loadTextureList's
        // messages.
        testing::internal::CaptureStdout();
        cache.loadTextureList(folder.c_str(), rows.data(), int(rows.size()));
        return testing::internal::GetCapturedStdout();
    }

    // The address of a bound texture, from the recorded binding.
    const uint8_t* bindAndLocate(TextureCache& cache, int id) {
        // Clearing first leaves only this bind's records. The address is taken from the last one,
        // and it is null when the bind fails or records nothing.
        bindings.clear();
        if (!cache.bindTexture(id) || bindings.empty()) return nullptr;
        return static_cast<const uint8_t*>(bindings.back().address);
    }

    // Built before SetUp and destroyed after TearDown, so each test's files live exactly as long
    // as the test.
    TempDir dir;
};

TEST(TextureFormat, SizesOfEveryPixelFormat) {
    struct Case {
        int format;
        float bytesPerPixel;
        uint32_t size32x32;
    };
    // Sizes are width × height × bytes per pixel: 1024 texels × 0.5 gives 512 for T4. T16 and T32
    // report 0 bytes per pixel but still size to 2048 and 4096. Format 8 gives 0 for both.
    const Case cases[] = {
        {GU_PSM_5650, 2.0f, 2048}, {GU_PSM_5551, 2.0f, 2048}, {GU_PSM_4444, 2.0f, 2048},
        {GU_PSM_8888, 4.0f, 4096}, {GU_PSM_T4, 0.5f, 512},    {GU_PSM_T8, 1.0f, 1024},
        {GU_PSM_T16, 0.0f, 2048},  {GU_PSM_T32, 0.0f, 4096},  {8, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TextureCache::bytesPerPixel(c.format), c.bytesPerPixel);
        EXPECT_EQ(TextureCache::textureByteSize(32, 32, c.format), c.size32x32);
    }
    // 256 × 64 × 4 = 65536.
    EXPECT_EQ(TextureCache::textureByteSize(256, 64, GU_PSM_8888), 65536u);
}

TEST(TextureFormat, SwizzleCutsTheImageIntoBlocksOf16BytesBy8Rows) {
    // A 16 x 16 texture of 32-bit texels: rows of 64 bytes, four blocks across and two down.
    constexpr unsigned rowBytes = 64, rows = 16;
    // Bytes the swizzle never writes keep 0xEE and spoil the sorted comparison below.
    std::vector<uint8_t> bytes(rowBytes * rows), swizzled(rowBytes * rows, 0xEE);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 256); // distinct within each block
    TextureCache::swizzleTexture(swizzled.data(), bytes.data(), rowBytes, rows);

    struct Case {
        unsigned x, y, offset;
    };
    // The expected offset is block × 128 + (y % 8) × 16 + x % 16, where block = (y / 8) × 4 + x /
    // 16. For (17, 9) that is block 5: 640 + 16 + 1. For (63, 15): block 7 gives 896 + 112 + 15 =
    // 1023.
    const Case cases[] = {
        {0, 0, 0},      {15, 0, 15},    {16, 0, 128},  {0, 1, 16},     {15, 7, 127},
        {63, 0, 3 * 128 + 15},          {0, 8, 512},   {17, 9, 512 + 128 + 16 + 1}, {63, 15, 1023},
    };
    for (const Case& c : cases) EXPECT_EQ(swizzled[c.offset], bytes[c.y * rowBytes + c.x]) << c.x << "," << c.y;
    // Every byte is moved, none is written twice.
    std::vector<uint8_t> sortedIn = bytes, sortedOut = swizzled;
    std::sort(sortedIn.begin(), sortedIn.end());
    std::sort(sortedOut.begin(), sortedOut.end());
    EXPECT_EQ(sortedIn, sortedOut);
}

TEST_F(TextureCacheTest, LoadsAListAndBindsItsTexturesById) {
    const std::vector<uint8_t> brick = writeRgbaPng("brick.png", 16, 16, 1);
    const std::vector<uint8_t> ball = writeRgbaPng("ball.png", 32, 32, 2);
    // GU_PSM_4444 takes 2 bytes per texel, so an 8 × 8 raw file holds 128 bytes.
    std::vector<uint8_t> raw(8 * 8 * 2);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i * 13);
    writeFileBytes(dir.file("plain.raw"), raw);

    auto* cache = new TextureCache;
    const std::string printed = load(*cache,
                                     {row(1, GU_PSM_8888, 16, 16, true, 1, "brick.png"),
                                      row(8, GU_PSM_8888, 32, 32, false, 1, "ball.png"),
                                      row(3, GU_PSM_4444, 8, 8, false, 0, "plain.raw")},
                                     dir.path());
    // A list that loads completely prints nothing.
    EXPECT_EQ(printed, "");

    const uint8_t* brickTexels = bindAndLocate(*cache, 1);
    ASSERT_NE(brickTexels, nullptr);
    EXPECT_EQ(bindings, std::vector<TextureBinding>{binding(GU_PSM_8888, true, 16, 16, brickTexels)});
    // brick holds 64 bytes per row. Byte 16 of row 0 starts the second 16-byte block, at offset
    // 128. Row 8 starts the second band of four blocks, at 4 × 128 = 512.
    EXPECT_EQ(brickTexels[128], brick[16]) << "byte 16 of row 0";
    EXPECT_EQ(brickTexels[512], brick[8 * 64]) << "byte 0 of row 8";

    const uint8_t* ballTexels = bindAndLocate(*cache, 8);
    ASSERT_NE(ballTexels, nullptr);
    EXPECT_EQ(bindings, std::vector<TextureBinding>{binding(GU_PSM_8888, false, 32, 32, ballTexels)});
    // An unswizzled texture lies in video memory byte for byte as the picture's rows.
    EXPECT_EQ(std::vector<uint8_t>(ballTexels, ballTexels + ball.size()), ball);

    const uint8_t* rawTexels = bindAndLocate(*cache, 3);
    ASSERT_NE(rawTexels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(rawTexels, rawTexels + raw.size()), raw);
    delete cache;
}

TEST_F(TextureCacheTest, StoresTexturesThatAreNoWholeBlocksUnswizzled) {
    // 4 x 8 texels of 32 bits: rows of 16 bytes but a height that is no multiple of 8, then rows of 8 bytes.
    const std::vector<uint8_t> shortOne = writeRgbaPng("short.png", 4, 4, 3);
    const std::vector<uint8_t> narrow = writeRgbaPng("narrow.png", 2, 8, 4);
    TextureCache cache;
    EXPECT_EQ(load(cache,
                   {row(0, GU_PSM_8888, 4, 4, true, 1, "short.png"), row(1, GU_PSM_8888, 2, 8, true, 1, "narrow.png")},
                   dir.path()),
              "");
    // Both rows ask for swizzling, yet each must bind with swizzle 0 and hold its rows unchanged.
    for (auto [id, pixels] : {std::pair{0, &shortOne}, std::pair{1, &narrow}}) {
        const uint8_t* texels = bindAndLocate(cache, id);
        ASSERT_NE(texels, nullptr);
        EXPECT_EQ(bindings.back().swizzle, 0);
        EXPECT_EQ(std::vector<uint8_t>(texels, texels + pixels->size()), *pixels);
    }
}

TEST_F(TextureCacheTest, ReportsRowsThatCannotBeLoadedAndGoesOn) {
    writeRgbaPng("good.png", 16, 16, 5);
    writeRgbaPng("wide.png", 32, 16, 6);
    writeRgbaPng("tiny.png", 1, 1, 8);
    writeFileBytes(dir.file("long.raw"), std::vector<uint8_t>(16 * 16 * 4 + 1, 1));
    const std::string folder = dir.path();
    TextureCache cache;
    // The file type decides the wording: type 1 failures end in "png file", type 0 in "raw file".
    // Rows 4 and 5 are refused for their pixel format before their file is read, so each prints
    // one line and no "Failed loading" line.
    const std::string printed = load(cache,
                                     {
                                         row(0, GU_PSM_8888, 16, 16, true, 1, "missing.png"),
                                         row(1, GU_PSM_8888, 16, 16, true, 0, "missing.raw"),
                                         row(2, GU_PSM_8888, 16, 16, true, 1, "wide.png"), // larger than its row says
                                         row(3, GU_PSM_8888, 16, 16, true, 0, "long.raw"),
                                         row(4, GU_PSM_T16, 16, 16, true, 0, "good.png"),
                                         row(5, GU_PSM_T32, 16, 16, true, 0, "good.png"),
                                         row(6, GU_PSM_8888, 16, 16, true, 1, "good.png"),
                                         row(7, GU_PSM_8888, 16, 16, true, 1, "tiny.png"), // smaller
                                     },
                                     folder);
    // long.raw holds 16 × 16 × 4 + 1 = 1025 bytes against the 1024 its row allows.
    EXPECT_EQ(printed, "Failed loading png file: " + folder + "/missing.png\n"
                       "TC:Couldn't load file : " + folder + "/missing.raw\n"
                       "Failed loading raw file: " + folder + "/missing.raw\n"
                       "Couldn't load " + folder + "/wide.png : the picture is 32x16, not 16x16\n"
                       "Failed loading png file: " + folder + "/wide.png\n"
                       "TC:Wrong filesize for " + folder + "/long.raw : 1025, 1024\n"
                       "Failed loading raw file: " + folder + "/long.raw\n"
                       "TC:Unsupported pixel format 6 : " + folder + "/good.png\n"
                       "TC:Unsupported pixel format 7 : " + folder + "/good.png\n"
                       "Couldn't load " + folder + "/tiny.png : the picture is 1x1, not 16x16\n"
                       "Failed loading png file: " + folder + "/tiny.png\n");
    // Every refused row leaves its id unbound. Only row 6 loaded.
    for (int id : {0, 1, 2, 3, 4, 5, 7}) EXPECT_FALSE(cache.bindTexture(id)) << id;
    EXPECT_TRUE(cache.bindTexture(6));
}

TEST_F(TextureCacheTest, RefusesPathsThatDoNotFitTheirBuffer) {
    // The folder plus "/" plus the name: 1023 characters still fit beside the terminating NUL, 1024 do not.
    const std::string folder = "/nonexistent" + std::string(1023 - 12 - 1 - 7, 'd'); // 1015 characters
    TextureCache cache;
    const std::string printed = load(
        cache, {row(0, GU_PSM_8888, 16, 16, true, 1, "a12.png"), row(1, GU_PSM_8888, 16, 16, true, 1, "a123.png")},
        folder);
    EXPECT_EQ(printed, "Failed loading png file: " + folder + "/a12.png\nTC:Path too long for a123.png\n");
}

TEST_F(TextureCacheTest, ReportsATextureThatFindsNoVideoMemory) {
    writeRgbaPng("good.png", 16, 16, 7);
    // Leave less than the 1024 bytes that the texture needs.
    void* rest = vramAlloc(0x200000 - 1024);
    ASSERT_NE(rest, nullptr);
    TextureCache cache;
    // 16 × 16 × 4 = 1024 bytes are needed. The failed allocation prints two lines: the id, then
    // the path.
    EXPECT_EQ(load(cache, {row(5, GU_PSM_8888, 16, 16, true, 1, "good.png")}, dir.path()),
              "Couldn't get VRAM for texture : 5\nFailed storing texture in VRAM : " + dir.file("good.png") + "\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.bindTexture(5));
    // This message appears only when the cache holds no entry at all, which proves the failed
    // store added none.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TC:No textures stored in VRAM.\n") << "no entry was added";
    vramFree(rest);
}

TEST_F(TextureCacheTest, BindsOnlyKnownIdsAndTheLaterOfTwoEqualOnes) {
    TextureCache cache;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.bindTexture(0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TC:No textures stored in VRAM.\n");

    const std::vector<uint8_t> pixels(16 * 8 * 4, 0x5A);
    // 16 × 8 × 4 = 512 bytes. Both stores keep id 2 and differ only in format and swizzle.
    ASSERT_TRUE(cache.storeTexture(2, {GU_PSM_8888, 16, 8, true}, pixels.data()));
    ASSERT_TRUE(cache.storeTexture(2, {GU_PSM_5650, 16, 8, false}, pixels.data()));
    bindings.clear();
    testing::internal::CaptureStdout();
    // With entries present, an unknown id prints nothing. The empty-cache message above is for an
    // empty cache only.
    EXPECT_FALSE(cache.bindTexture(9));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(bindings.empty()) << "an unknown id leaves the GU alone";

    EXPECT_TRUE(cache.bindTexture(2));
    // Both entries with id 2 are bound in the order they were stored, so the GU ends up on the
    // later one.
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].format, GU_PSM_5650) << "the later entry is bound last";
}

TEST_F(TextureCacheTest, DeletingTheCacheGivesItsVideoMemoryBack) {
    writeRgbaPng("a.png", 16, 16, 8);
    writeRgbaPng("b.png", 32, 32, 9);
    auto* cache = new TextureCache;
    load(*cache, {row(0, GU_PSM_8888, 16, 16, true, 1, "a.png"), row(1, GU_PSM_8888, 32, 32, true, 1, "b.png")},
         dir.path());
    ASSERT_TRUE(cache->bindTexture(1));
    // A nonzero probe in TearDown would mean the destructor kept a texture's block.
    delete cache; // TearDown checks that video memory is empty again
}

TEST(RawReader, CopiesTheFileAsItIsAndRefusesOneLongerThanTheBuffer) {
    TempDir dir;
    std::vector<uint8_t> file(16384);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i ^ (i >> 8));
    writeFileBytes(dir.file("t.raw"), file);

    // Four 0xCD bytes past the file's end reveal any write beyond the limit.
    std::vector<uint8_t> out(16384 + 4, 0xCD);
    EXPECT_EQ(TextureCache::loadRawImage(dir.file("t.raw").c_str(), out.data(), 16384), 0);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 16384), file);
    EXPECT_EQ(out[16384], 0xCD);

    // A shorter file fills only its own bytes.
    std::fill(out.begin(), out.end(), 0xCD);
    // A limit larger than the file is accepted. Only the file's 16384 bytes are written, and the
    // tail keeps 0xCD.
    EXPECT_EQ(TextureCache::loadRawImage(dir.file("t.raw").c_str(), out.data(), out.size()), 0);
    EXPECT_EQ(out.back(), 0xCD);

    std::fill(out.begin(), out.end(), 0xCD);
    testing::internal::CaptureStdout();
    // One byte too small: the size is checked before anything is read. The call returns -1 and
    // prints the file size, then the limit.
    EXPECT_EQ(TextureCache::loadRawImage(dir.file("t.raw").c_str(), out.data(), 16383), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "TC:Wrong filesize for " + dir.file("t.raw") + " : 16384, 16383\n");
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xCD)) << "nothing written";
}

} // namespace
