/*
 * Lists the generated assets the tests check, and finds and reads them under the staged folder.
 * Each list is built on its first call and kept in a function-local static, so every call returns
 * the same vector. A path is the staged folder, then the asset's folder, then its name.
 */
#include "staged_assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "gfx/texture_cache.h"

const std::vector<StagedImage>& stagedImages() {
  static const std::vector<StagedImage> images = [] {
    std::vector<StagedImage> list;
    const std::string textures = "GAME_Kokmelo/Textures";
    list.push_back({textures, "menufont_01.png", 256, 64});
    // Thirty entries in all, which the staged-files test counts.
    for (const char* colour : {"blue", "green", "lime", "orange", "red", "pink", "yellow"})
      list.push_back({textures, std::string("brick_") + colour + ".png", 16, 16});
    for (const char* kind : {"blue", "green", "grey", "pink", "red", "yellow", "frame", "select"})
      list.push_back({textures, std::string("ball_") + kind + ".png", 32, 32});
    for (const char* letter : {"k", "o", "m", "e", "l"}) list.push_back({textures, std::string(letter) + ".png", 64, 64});
    list.push_back({textures, "kokmelo_background.png", 480, 272});
    for (const char* page : {"keys", "keys_c", "nums", "nums_c"}) list.push_back({"graphics", std::string(page) + ".png", 150, 150});
    for (const char* page : {"keys_s", "keys_s_c", "nums_s", "nums_s_c"})
      list.push_back({"graphics", std::string(page) + ".png", 192, 192});
    return list;
  }();
  return images;
}

const std::vector<std::string>& stagedSamples() {
  static const std::vector<std::string> samples{"brick_drop.wav", "lines.wav", "new_level.wav"};
  return samples;
}

const std::vector<std::string>& stagedSongs() {
  static const std::vector<std::string> songs{"title.xm", "classic.xm", "color.xm", "game_over.xm", "highscore.xm"};
  return songs;
}

std::string stageDir() {
  // With KOKMELO_BUILD unset, the stage is looked for as "./stage", relative to the working
  // directory.
  const char* build = std::getenv("KOKMELO_BUILD");
  return std::string(build ? build : ".") + "/stage";
}

std::string stagedPath(const std::string& folder, const std::string& name) { return stageDir() + "/" + folder + "/" + name; }

std::vector<uint8_t> readFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector instead of failing, so callers check the
  // size.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

DecodedImage decodeStaged(const std::string& folder, const std::string& name, int width, int height) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, 0);
  std::string path = stagedPath(folder, name);
  // Zero means success, and the third argument is the buffer's size in bytes, four per pixel. A
  // failure is recorded, but the zeroed image is still returned.
  EXPECT_EQ(TextureCache::loadPngImage(path.c_str(), image.pixels.data(), image.pixels.size() * 4), 0) << path;
  return image;
}
