// The samples load through the sound library the game uses, and are audible without clipping.
#include <gtest/gtest.h>
#include <mikmod.h>

#include <cmath>
#include <cstring>

#include "staged_assets.h"

namespace {

class SoundLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterAllLoaders();
    // Other output drivers may be registered before this one (the device layer's, when it is linked in).
    md_device = MikMod_DriverFromAlias(const_cast<CHAR*>("nosound"));
    md_mode |= DMODE_SOFT_SNDFX;  // the library loads samples only for its software mixer
    ready = MikMod_Init("") == 0;
  }
  static void TearDownTestSuite() {
    if (ready) MikMod_Exit();
  }
  static inline bool ready = false;
};

// The 16-bit mono PCM frames of a canonical WAV file (the generator writes "fmt " then "data").
std::vector<int16_t> pcmFrames(const std::vector<uint8_t>& wav) {
  std::vector<int16_t> frames;
  if (wav.size() < 44 || std::memcmp(wav.data() + 36, "data", 4) != 0) return frames;
  frames.resize((wav.size() - 44) / 2);
  std::memcpy(frames.data(), wav.data() + 44, frames.size() * 2);
  return frames;
}

}  // namespace

TEST_F(SoundLibrary, EverySampleLoadsAndIsNeitherSilentNorClipped) {
  ASSERT_TRUE(ready) << MikMod_strerror(MikMod_errno);
  for (const std::string& name : stagedSamples()) {
    SCOPED_TRACE(name);
    std::string path = stagedPath("GAME_Kokmelo/Samples", name);
    SAMPLE* sample = Sample_Load(path.c_str());
    ASSERT_NE(sample, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_TRUE(sample->flags & SF_16BITS);
    EXPECT_EQ(sample->speed, 44100u);
    std::vector<int16_t> frames = pcmFrames(readFileBytes(path));
    EXPECT_EQ(sample->length, frames.size());
    Sample_Free(sample);

    int peak = 0;
    double energy = 0;
    for (int16_t f : frames) {
      peak = std::max(peak, std::abs(static_cast<int>(f)));
      energy += double(f) * f;
    }
    double rms = frames.empty() ? 0 : std::sqrt(energy / frames.size());
    EXPECT_LT(peak, 32000) << "headroom below full scale";
    EXPECT_GT(peak, 8000) << "loud enough to hear";
    EXPECT_GT(rms, 1500.0) << "more than a click";
  }
}

TEST(Samples, LastAboutAsLongAsTheirEffects) {
  const std::pair<const char*, double> lengths[] = {{"brick_drop.wav", 0.1}, {"lines.wav", 0.4}, {"new_level.wav", 0.7}};
  for (const auto& [name, seconds] : lengths) {
    std::vector<int16_t> frames = pcmFrames(readFileBytes(stagedPath("GAME_Kokmelo/Samples", name)));
    EXPECT_NEAR(frames.size() / 44100.0, seconds, 0.05) << name;
  }
}
