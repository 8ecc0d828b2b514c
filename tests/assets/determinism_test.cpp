// The generator writes the same bytes on every run, so a rebuild never changes the game's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "staged_assets.h"

namespace fs = std::filesystem;

TEST(Generator, RewritesTheStagedFilesByteForByte) {
  // The process id in the name keeps parallel runs out of each other's folder.
  fs::path out = fs::temp_directory_path() / ("kokmelo_assets_" + std::to_string(getpid()));
  fs::create_directories(out);
  // Every output option points at the one folder, and each path is single-quoted for the shell.
  std::string command = std::string("'") + KOKMELO_ASSETGEN + "' --textures '" + out.string() + "' --samples '" +
                        out.string() + "' --music '" + out.string() + "' --graphics '" + out.string() + "' --sheet '" +
                        (out / "sheet.png").string() + "' --font-sans '" + KOKMELO_FONT_SANS_BOLD + "' --font-mono '" +
                        KOKMELO_FONT_MONO_BOLD + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const StagedImage& image : stagedImages())
    EXPECT_EQ(readFileBytes((out / image.name).string()), readFileBytes(stagedPath(image.folder, image.name)))
        << image.name;
  for (const std::string& name : stagedSamples())
    EXPECT_EQ(readFileBytes((out / name).string()), readFileBytes(stagedPath("GAME_Kokmelo/Samples", name))) << name;
  // A song must also be non-empty, so empty results on both sides cannot pass as equal.
  for (const std::string& name : stagedSongs()) {
    const std::vector<uint8_t> written = readFileBytes((out / name).string());
    EXPECT_FALSE(written.empty()) << name;
    EXPECT_EQ(written, readFileBytes(stagedPath("GAME_Kokmelo/Music", name))) << name;
  }
  // Reached only when the run gets through; a failed ASSERT returns early and leaves the folder
  // behind.
  fs::remove_all(out);
}
