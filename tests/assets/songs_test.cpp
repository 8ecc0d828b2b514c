// The songs load through the sound library the game plays them with and keep to what the game relies on: the
// header's speed and tempo, no speed or tempo effect, at most 8 channels, the kick on every beat of channel 1 in
// the themes, themes that loop by jumping back and never stop, jingles that fall silent, and room for an effect
// on top without clipping. A second reader finds the same lengths.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <mikmod.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "sound_library.h"
#include "staged_assets.h"
#include "xm_reader.h"

namespace {

struct SongCase {
  const char* name;
  bool theme;       // loops on; else a jingle that ends
  int tempo;        // the header's, 0 where the song chooses
  int lastChannel;  // the highest channel (1-based) that may hold anything
};

const SongCase kSongs[] = {{"title.xm", true, 108, 7},
                           {"classic.xm", true, 120, 8},
                           {"color.xm", true, 132, 8},
                           {"game_over.xm", false, 0, 8},
                           {"highscore.xm", false, 0, 8}};

constexpr int kRate = 44100;
constexpr int kBlockFrames = 1024;

std::vector<uint8_t> songBytes(const SongCase& song) {
  return readFileBytes(stagedPath("GAME_Kokmelo/Music", song.name));
}

// One block of rendered sound: where the song was when it ended, whether it was still playing, its loudest sample
// and the sum of its samples' squares.
struct Block {
  int order;
  bool playing;
  int peak;
  double energy;
};

// Plays the song from its start for the given time, with the music at full volume and the song allowed to follow
// jumps back, as the game plays it.
std::vector<Block> render(const std::vector<uint8_t>& bytes, double seconds) {
  std::vector<Block> blocks;
  MODULE* module = Player_LoadMem(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0, 0);
  if (!module) return blocks;
  module->loop = 1;
  md_musicvolume = 128;
  Player_Start(module);
  std::vector<int16_t> frames(2 * kBlockFrames);
  for (double at = 0; at < seconds; at += double(kBlockFrames) / kRate) {
    VC_WriteBytes(reinterpret_cast<SBYTE*>(frames.data()), static_cast<ULONG>(frames.size() * 2));
    Block block{Player_GetOrder(), Player_Active() != 0, 0, 0.0};
    for (int16_t f : frames) {
      block.peak = std::max(block.peak, std::abs(int(f)));
      block.energy += double(f) * f;
    }
    blocks.push_back(block);
  }
  Player_Stop();
  Player_Free(module);
  return blocks;
}

double blockSeconds(size_t index) { return double(index + 1) * kBlockFrames / kRate; }

// The length of one pass through the order list at the header's speed and tempo.
double passSeconds(const XmSong& song) {
  int rows = 0;
  for (int order : song.orders) rows += static_cast<int>(song.patterns.at(order).size());
  return rows * song.speed * 2.5 / song.tempo;
}

// When the song first goes back to an earlier position or stops: the length of its first pass.
double firstPassSeconds(const std::vector<Block>& blocks) {
  for (size_t i = 1; i < blocks.size(); ++i)
    if (!blocks[i].playing || blocks[i].order < blocks[i - 1].order) return blockSeconds(i);
  return 0;
}

// The loudest sample of any effect, each played alone at full volume in the middle, as the game plays them.
int loudestEffectPeak() {
  int peak = 0;
  for (const std::string& name : stagedSamples()) {
    SAMPLE* sample = Sample_Load(stagedPath("GAME_Kokmelo/Samples", name).c_str());
    if (!sample) return 32767;
    sample->panning = PAN_CENTER;
    const SBYTE voice = Sample_Play(sample, 0, 0);
    Voice_SetVolume(voice, 255);
    std::vector<int16_t> frames(2 * static_cast<size_t>(sample->length));
    VC_WriteBytes(reinterpret_cast<SBYTE*>(frames.data()), static_cast<ULONG>(frames.size() * 2));
    for (int16_t f : frames) peak = std::max(peak, std::abs(int(f)));
    Voice_Stop(voice);
    Sample_Free(sample);
  }
  return peak;
}

double dbfs(double energy, size_t samples) { return 10 * std::log10(energy / samples / (32768.0 * 32768.0) + 1e-30); }

class Songs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ready = startSoundLibrary();
    if (ready) ready = MikMod_SetNumVoices(8, 8) == 0;
    if (ready) MikMod_EnableOutput();
  }
  static void TearDownTestSuite() {
    if (ready) MikMod_Exit();
  }
  void SetUp() override { ASSERT_TRUE(ready) << MikMod_strerror(MikMod_errno); }
  static inline bool ready = false;
};

}  // namespace

TEST_F(Songs, LoadAsTheGameLoadsThemWithinEightChannelsAndNoSpeedOrTempoEffect) {
  for (const SongCase& song : kSongs) {
    SCOPED_TRACE(song.name);
    const std::vector<uint8_t> bytes = songBytes(song);
    MODULE* module = Player_LoadMem(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 0, 0);
    ASSERT_NE(module, nullptr) << MikMod_strerror(MikMod_errno);
    EXPECT_LE(module->numchn, 8);
    EXPECT_EQ(module->initspeed, 6);
    EXPECT_TRUE(!song.tempo || module->inittempo == song.tempo) << "tempo " << module->inittempo;
    Player_Free(module);

    const XmSong xm = readXm(bytes);
    ASSERT_FALSE(xm.patterns.empty());
    EXPECT_TRUE(xm.linear);
    for (size_t p = 0; p < xm.patterns.size(); ++p)
      for (size_t row = 0; row < xm.patterns[p].size(); ++row)
        for (int channel = 0; channel < xm.channels; ++channel) {
          const XmNote& note = xm.patterns[p][row][static_cast<size_t>(channel)];
          EXPECT_NE(note.effect, 0x0F) << "pattern " << p << " row " << row << " channel " << channel + 1;
          EXPECT_TRUE(channel < song.lastChannel || note.empty()) << "pattern " << p << " channel " << channel + 1;
        }
  }
}

TEST_F(Songs, ThemesKickOnEveryBeatOfChannelOneAndNothingElseThere) {
  for (const SongCase& song : kSongs) {
    if (!song.theme) continue;
    SCOPED_TRACE(song.name);
    const XmSong xm = readXm(songBytes(song));
    ASSERT_FALSE(xm.orders.empty());
    for (int order : xm.orders) {
      const auto& pattern = xm.patterns.at(static_cast<size_t>(order));
      EXPECT_EQ(pattern.size() % 4, 0u) << "pattern " << order;
      for (size_t row = 0; row < pattern.size(); ++row) {
        const XmNote& kick = pattern[row][0];
        if (row % 4 == 0)
          EXPECT_TRUE(kick.note >= 1 && kick.note <= 96 && !kick.effect) << "pattern " << order << " row " << row;
        else
          EXPECT_TRUE(kick.empty()) << "pattern " << order << " row " << row;
      }
    }
  }
}

// Two and a half passes: the song never stops, and goes back from its last position once a pass.
TEST_F(Songs, ThemesLoopByJumpingBackFromTheirEndAndNeverStop) {
  for (const SongCase& song : kSongs) {
    if (!song.theme) continue;
    SCOPED_TRACE(song.name);
    const std::vector<uint8_t> bytes = songBytes(song);
    const XmSong xm = readXm(bytes);
    const double pass = passSeconds(xm);
    EXPECT_GE(pass, 60.0);
    EXPECT_LE(pass, 120.0);
    const std::vector<Block> blocks = render(bytes, 2.5 * pass);
    ASSERT_FALSE(blocks.empty());
    std::vector<double> jumps;
    for (size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_TRUE(blocks[i].playing) << "stopped at " << blockSeconds(i) << " s";
      if (i > 0 && blocks[i].order < blocks[i - 1].order) {
        EXPECT_EQ(blocks[i - 1].order, static_cast<int>(xm.orders.size()) - 1) << "jumped back before the end";
        jumps.push_back(blockSeconds(i));
      }
    }
    ASSERT_GE(jumps.size(), 2u);
    // The jump is taken on the last row, one row before the pass ends.
    EXPECT_NEAR(jumps[0], pass, 0.01 * pass);
  }
}

TEST_F(Songs, JinglesEndAndFallSilentHalfASecondAfterTheirLastRow) {
  for (const SongCase& song : kSongs) {
    if (song.theme) continue;
    SCOPED_TRACE(song.name);
    const std::vector<uint8_t> bytes = songBytes(song);
    const XmSong xm = readXm(bytes);
    // Every channel that sounds ends with a key-off, and nothing jumps.
    for (int channel = 0; channel < xm.channels; ++channel) {
      int last = 0;
      for (int order : xm.orders)
        for (const auto& row : xm.patterns.at(static_cast<size_t>(order))) {
          const XmNote& note = row[static_cast<size_t>(channel)];
          if (note.note) last = note.note;
          EXPECT_NE(note.effect, 0x0B) << "channel " << channel + 1;
        }
      EXPECT_TRUE(last == 0 || last == 97) << "channel " << channel + 1 << " ends without a key-off";
    }

    const std::vector<Block> blocks = render(bytes, 6.0);
    const auto end = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return !b.playing; });
    ASSERT_NE(end, blocks.end()) << "never ends";
    const double length = blockSeconds(static_cast<size_t>(end - blocks.begin()));
    EXPECT_GE(length, 2.0);
    EXPECT_LE(length, 4.0);
    const size_t from = static_cast<size_t>(end - blocks.begin()) + kRate / 2 / kBlockFrames + 1;
    double energy = 0;
    for (size_t i = from; i < from + kRate / 2 / kBlockFrames; ++i) energy += blocks.at(i).energy;
    EXPECT_LT(dbfs(energy, kRate / 2 / kBlockFrames * kBlockFrames * 2), -60.0);
  }
}

// The music at full volume with the loudest effect on top still stays below full scale. Prints each song's level.
TEST_F(Songs, LeaveRoomForAnEffectOnTop) {
  const int effect = loudestEffectPeak();
  std::printf("loudest effect: peak %.1f dBFS\n", 20 * std::log10(effect / 32768.0));
  for (const SongCase& song : kSongs) {
    SCOPED_TRACE(song.name);
    const std::vector<uint8_t> bytes = songBytes(song);
    const std::vector<Block> blocks = render(bytes, song.theme ? passSeconds(readXm(bytes)) : 6.0);
    int peak = 0;
    double energy = 0;
    size_t sounding = 0;
    for (const Block& block : blocks) {
      if (!block.playing) break;
      peak = std::max(peak, block.peak);
      energy += block.energy;
      ++sounding;
    }
    ASSERT_GT(sounding, 0u);
    EXPECT_LT(peak + effect, 32767);
    std::printf("%s: %zu bytes, %.1f s, RMS %.1f dBFS, peak %.1f dBFS\n", song.name, bytes.size(),
                blockSeconds(sounding - 1), dbfs(energy, sounding * kBlockFrames * 2), 20 * std::log10(peak / 32768.0));
  }
}

// A second module reader, OpenMPT's, reads every song and finds the same length for its first pass.
TEST_F(Songs, AnotherReaderFindsTheSameLength) {
  for (const SongCase& song : kSongs) {
    SCOPED_TRACE(song.name);
    const std::vector<uint8_t> bytes = songBytes(song);
    std::ostringstream log;
    openmpt::module module(bytes, log);
    EXPECT_LE(module.get_num_channels(), 8);
    const double length = firstPassSeconds(render(bytes, song.theme ? 130.0 : 6.0));
    EXPECT_NEAR(length, module.get_duration_seconds(), 0.01 * module.get_duration_seconds());
  }
}
