#pragma once
// The order list and the pattern cells of an XM file, read straight from its bytes: what the songs' tests check
// the patterns with, independently of the generator's writer.
#include <cstdint>
#include <vector>

struct XmNote {
  uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
  bool empty() const { return !note && !instrument && !volume && !effect && !parameter; }
};

struct XmSong {
  int channels = 0, speed = 0, tempo = 0;
  bool linear = false;
  std::vector<int> orders;
  std::vector<std::vector<std::vector<XmNote>>> patterns;  // [pattern][row][channel]
};

// Empty channels and no patterns when the bytes are not an XM file of version 1.04.
XmSong readXm(const std::vector<uint8_t>& bytes);
