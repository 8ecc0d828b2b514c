// What the game's drawing relies on inside the textures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

#include "ColourVision.h"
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

// The relief of a ball's middle as a player with the given colour vision sees it: the brightness of each pixel less
// the mean of the 5 × 5 pixels around it, which takes away the sphere's smooth shading and leaves the symbol's edges,
// scaled to a standard deviation of 1 so that a darker or paler ball compares by shape alone. Also the relief's
// strength before that scaling (brightness 0 to 1).
struct Relief {
  std::vector<float> shape;
  float strength = 0;
};

Relief reliefSeenWith(const DecodedImage& ball, ColourVision vision) {
  std::array<std::array<float, 32>, 32> brightness{};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = ball.pixels[y * 32 + x];
      const Colour seen = simulateColourVision(
          {(p & 0xFF) / 255.0f, (p >> 8 & 0xFF) / 255.0f, (p >> 16 & 0xFF) / 255.0f, 1.0f}, vision);
      brightness[y][x] = 0.2126f * seen.r + 0.7152f * seen.g + 0.0722f * seen.b;
    }
  Relief relief;
  for (int y = 8; y < 26; ++y)
    for (int x = 8; x < 26; ++x) {
      float around = 0;
      for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) around += brightness[y + j][x + i];
      relief.shape.push_back(brightness[y][x] - around / 25);
    }
  float mean = 0, square = 0;
  for (float v : relief.shape) mean += v / relief.shape.size();
  for (float v : relief.shape) square += (v - mean) * (v - mean) / relief.shape.size();
  relief.strength = std::sqrt(square);
  for (float& v : relief.shape) v = (v - mean) / relief.strength;
  return relief;
}

// Balls of one colour look alike to a colour-blind player; the symbol raised in each tells them apart. Plain
// spheres, or symbols too faint to see, differ by less than 0.11 here; ours by more than 0.55.
TEST(Balls, SymbolsTellTheSixApartWithoutRedOrGreenCones) {
  const char* colours[] = {"blue", "green", "grey", "pink", "red", "yellow"};
  for (ColourVision vision : {ColourVision::Deuteranopia, ColourVision::Protanopia}) {
    SCOPED_TRACE(vision == ColourVision::Deuteranopia ? "deuteranopia" : "protanopia");
    std::vector<Relief> reliefs;
    for (const char* colour : colours) {
      reliefs.push_back(reliefSeenWith(decodeStaged(textures, std::string("ball_") + colour + ".png", 32, 32), vision));
      EXPECT_GT(reliefs.back().strength, 0.025f) << colour << "'s symbol is too faint to see";
    }
    for (size_t a = 0; a < reliefs.size(); ++a)
      for (size_t b = a + 1; b < reliefs.size(); ++b) {
        float difference = 0;
        for (size_t i = 0; i < reliefs[a].shape.size(); ++i)
          difference += std::fabs(reliefs[a].shape[i] - reliefs[b].shape[i]) / reliefs[a].shape.size();
        EXPECT_GT(difference, 0.4f) << colours[a] << " and " << colours[b] << " look alike";
      }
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
