#pragma once
// Extended modules (XM 1.04, linear frequencies): the song files of the game, as the sound library reads them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Note numbers of a pattern cell: 1 is C-0, 49 is C-4; 0 leaves the cell without a note.
constexpr uint8_t kXmKeyOff = 97;  // releases the channel's note
// The volume column's "set volume" is 0x10 + 0..64.
constexpr uint8_t xmVolume(int volume) {
  return static_cast<uint8_t>(0x10 + (volume < 0 ? 0 : volume > 64 ? 64 : volume));
}
constexpr uint8_t kXmPositionJump = 0x0B;  // Bxx: carry on at order position xx

struct XmCell {
  uint8_t note = 0;
  uint8_t instrument = 0;  // 1-based; 0 keeps the channel's instrument
  uint8_t volume = 0;      // the volume column, 0 for none
  uint8_t effect = 0;
  uint8_t parameter = 0;
};

struct XmPattern {
  XmPattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(static_cast<size_t>(rowCount) * channelCount) {}
  XmCell& at(int row, int channel) { return cells.at(static_cast<size_t>(row) * channels + channel); }
  const XmCell& at(int row, int channel) const { return cells.at(static_cast<size_t>(row) * channels + channel); }
  int rows;
  int channels;
  std::vector<XmCell> cells;  // row by row
};

// 16-bit mono sound. Its pitch: note C-4 plays it at 8363 Hz × 2^((relativeNote + finetune / 128) / 12) frames a
// second.
struct XmSample {
  std::string name;
  std::vector<int16_t> frames;
  bool looped = false;  // forward loop over [loopStart, loopStart + loopLength)
  uint32_t loopStart = 0, loopLength = 0;
  uint8_t volume = 64;    // 0..64
  uint8_t panning = 128;  // 0 left .. 255 right
  int8_t relativeNote = 0;
  int8_t finetune = 0;  // 1/128 of a semitone
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint8_t value;  // 0..64
};

struct XmInstrument {
  std::string name;
  std::vector<XmSample> samples;
  std::array<uint8_t, 96> sampleOfNote{};  // index into samples, per note from C-0
  // The volume envelope (2 to 12 points, or none). While the key is held it stops at the sustain point; a key-off
  // lets it run on, and the fadeout (subtracted from 32768 each tick) starts at once.
  std::vector<XmEnvelopePoint> envelope;
  int sustainPoint = -1;
  uint16_t fadeout = 0;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;  // automatic vibrato
};

struct XmModule {
  std::string name;
  int channels = 8;
  int speed = 6;    // ticks a row
  int tempo = 125;  // beats a minute, as trackers count them: 2.5 / tempo seconds a tick
  int restart = 0;
  std::vector<uint8_t> orders;  // pattern numbers, in playing order
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

// The file's bytes. Throws std::invalid_argument for what the format cannot hold.
std::vector<uint8_t> encodeXm(const XmModule& module);
void writeXm(const std::string& path, const XmModule& module);
