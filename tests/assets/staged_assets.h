#pragma once
// The generated files as the build stages them, and small readers for looking inside them.
#include <cstdint>
#include <string>
#include <vector>

struct StagedImage {
  std::string folder;  // relative to the staged folder
  std::string name;
  int width, height;
};

// Every texture, the background and the keyboard images, with the size the game expects.
const std::vector<StagedImage>& stagedImages();
const std::vector<std::string>& stagedSamples();  // file names in GAME_Kokmelo/Samples
const std::vector<std::string>& stagedSongs();    // file names in GAME_Kokmelo/Music

std::string stageDir();  // build/stage
std::string stagedPath(const std::string& folder, const std::string& name);

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAABBGGRR, as the game's PNG reader writes them
  uint8_t alpha(int x, int y) const { return static_cast<uint8_t>(pixels[y * width + x] >> 24); }
};
// Decodes through the game's own PNG reader; the image must be exactly width × height.
DecodedImage decodeStaged(const std::string& folder, const std::string& name, int width, int height);

std::vector<uint8_t> readFileBytes(const std::string& path);
