// Every generated image is where the game looks for it, has the size the game expects and decodes through the
// game's own PNG reader.
#include <gtest/gtest.h>

#include "staged_assets.h"

namespace {

uint32_t bigEndian(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

TEST(StagedFiles, EveryImageHasItsSizeAndDecodesThroughTheGamesReader) {
  ASSERT_EQ(stagedImages().size(), 30u);
  for (const StagedImage& image : stagedImages()) {
    SCOPED_TRACE(image.name);
    std::vector<uint8_t> bytes = readFileBytes(stagedPath(image.folder, image.name));
    ASSERT_GT(bytes.size(), 33u) << "missing or truncated";
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, depth, colour type, ...
    EXPECT_EQ(bigEndian(bytes, 16), static_cast<uint32_t>(image.width));
    EXPECT_EQ(bigEndian(bytes, 20), static_cast<uint32_t>(image.height));
    EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
    EXPECT_TRUE(bytes[25] == 2 || bytes[25] == 6) << "RGB or RGBA, which the reader expands to RGBA";
    EXPECT_EQ(bytes[28], 0) << "not interlaced";
    decodeStaged(image.folder, image.name, image.width, image.height);
  }
}
