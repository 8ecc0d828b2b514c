// The samples load through the sound library the game uses, and are audible without clipping.
#include <gtest/gtest.h>
#include <mikmod.h>

#include <cmath>
#include <cstring>

#include "sound_library.h"
#include "staged_assets.h"

namespace {

class SoundLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ready = startSoundLibrary(); }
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

namespace {

// Energy above 8 kHz (in dB, full scale 1) in a 256-frame Hann window centred at the given second.
double highBandEnergy(const std::vector<int16_t>& frames, double second) {
  constexpr int size = 256;
  constexpr double pi = 3.14159265358979323846;
  const long centre = std::lround(second * 44100);
  double energy = 0;
  for (int bin = size * 8000 / 44100 + 1; bin < size / 2; ++bin) {
    double re = 0, im = 0;
    for (int n = 0; n < size; ++n) {
      const long i = centre - size / 2 + n;
      const double v = i >= 0 && i < long(frames.size()) ? frames[i] / 32768.0 : 0.0;
      const double weighted = v * (0.5 - 0.5 * std::cos(2 * pi * n / size));
      re += weighted * std::cos(2 * pi * bin * n / size);
      im -= weighted * std::sin(2 * pi * bin * n / size);
    }
    energy += re * re + im * im;
  }
  return 10 * std::log10(energy + 1e-20);
}

}  // namespace

// A note that starts or stops at once clicks: a burst across the whole spectrum where the notes of the rising
// arpeggio join, which the middle of each note does not have.
TEST(Samples, NewLevelNotesJoinWithoutAClick) {
  std::vector<int16_t> frames = pcmFrames(readFileBytes(stagedPath("GAME_Kokmelo/Samples", "new_level.wav")));
  ASSERT_FALSE(frames.empty());
  for (double join : {0.0, 0.11, 0.22, 0.33}) {
    const double atJoin = highBandEnergy(frames, join), midNote = highBandEnergy(frames, join + 0.055);
    EXPECT_LT(atJoin, midNote + 3.0) << "join at " << join << " s: " << atJoin << " dB, mid-note " << midNote << " dB";
  }
}
