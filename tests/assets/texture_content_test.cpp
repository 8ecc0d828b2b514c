// What the game's drawing relies on inside the textures.
#include <gtest/gtest.h>

#include <string_view>

#include "staged_assets.h"

namespace {

const std::string textures = "GAME_Kokmelo/Textures";

bool cellHasInk(const DecodedImage& font, int cellX, int cellY) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (font.alpha(cellX + x, cellY + y) > 0) return true;
  return false;
}

}  // namespace

TEST(MenuFont, EveryCharacterButTheSpaceHasInkAndUnusedCellsAreEmpty) {
  constexpr std::string_view charset = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789:.";
  DecodedImage font = decodeStaged(textures, "menufont_01.png", 256, 64);
  for (int i = 0; i < 64; ++i) {
    int cellX = i % 16 * 16, cellY = i / 16 * 16;
    bool glyph = i < static_cast<int>(charset.size()) && charset[i] != ' ';
    EXPECT_EQ(cellHasInk(font, cellX, cellY), glyph) << "cell " << i;
  }
  // Glyphs are white: only their alpha shapes them, so drawText's colour alpha and modulation show them as meant.
  for (uint32_t pixel : font.pixels)
    if (pixel >> 24) {
      EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
    }
}

TEST(Balls, CornersAreTransparentAndCentresOpaque) {
  for (const char* colour : {"blue", "green", "grey", "pink", "red", "yellow"}) {
    SCOPED_TRACE(colour);
    DecodedImage ball = decodeStaged(textures, std::string("ball_") + colour + ".png", 32, 32);
    for (int corner = 0; corner < 4; ++corner) {
      int x0 = corner % 2 ? 28 : 0, y0 = corner / 2 ? 28 : 0;
      for (int y = y0; y < y0 + 4; ++y)
        for (int x = x0; x < x0 + 4; ++x) EXPECT_EQ(ball.alpha(x, y), 0) << x << "," << y;
    }
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 24; ++x) EXPECT_EQ(ball.alpha(x, y), 255) << x << "," << y;
  }
}

TEST(Bricks, AreOpaqueAndDifferInColour) {
  std::vector<uint32_t> centres;
  for (const char* colour : {"blue", "green", "lime", "orange", "red", "pink", "yellow"}) {
    SCOPED_TRACE(colour);
    DecodedImage brick = decodeStaged(textures, std::string("brick_") + colour + ".png", 16, 16);
    for (uint32_t pixel : brick.pixels) EXPECT_EQ(pixel >> 24, 0xFFu);
    centres.push_back(brick.pixels[8 * 16 + 8]);
  }
  // No two bricks closer than a clear step in some channel.
  for (size_t a = 0; a < centres.size(); ++a)
    for (size_t b = a + 1; b < centres.size(); ++b) {
      int distance = 0;
      for (int shift = 0; shift < 24; shift += 8)
        distance += std::abs(int(centres[a] >> shift & 0xFF) - int(centres[b] >> shift & 0xFF));
      EXPECT_GT(distance, 80) << a << " vs " << b;
    }
}

TEST(BallMarks, FrameIsARingAndTheCursorCoversItsCell) {
  DecodedImage frame = decodeStaged(textures, "ball_frame.png", 32, 32);
  EXPECT_EQ(frame.alpha(16, 16), 0) << "the framed ball shows through";
  EXPECT_EQ(frame.alpha(0, 0), 0);
  EXPECT_GT(frame.alpha(16, 2), 200) << "the ring itself";
  DecodedImage cursor = decodeStaged(textures, "ball_select.png", 32, 32);
  EXPECT_EQ(cursor.alpha(16, 16), 255) << "drawn at a quarter opacity, so it needs all of its own";
}
