#pragma once
// What the tuned instruments and the drums are both made with.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Instruments.h"

namespace instrumentKit {

constexpr double pi = 3.14159265358979323846;
// Subtracted from 32768 each tick after a key-off: a released note is silent 8 ticks later.
constexpr uint16_t kFadeout = 4096;

// Sets the relative note and finetune so that note C-4 plays the sample at the given rate.
inline void tuneToRate(XmSample& sample, double framesPerSecond) {
  const double semitones = 12.0 * std::log2(framesPerSecond / 8363.0);
  const int whole = static_cast<int>(std::lround(semitones));
  sample.relativeNote = static_cast<int8_t>(whole);
  sample.finetune = static_cast<int8_t>(std::lround((semitones - whole) * 128.0));
}

// Scales the wave so that its loudest frame sits at the given fraction of full scale.
inline void normalise(std::vector<double>& wave, double peak) {
  double loudest = 0;
  for (double v : wave) loudest = std::max(loudest, std::fabs(v));
  for (double& v : wave) v *= peak / loudest;
}

// Rounds a wave in -1..1 to 16 bits.
inline std::vector<int16_t> toFrames(const std::vector<double>& wave) {
  std::vector<int16_t> frames;
  frames.reserve(wave.size());
  for (double v : wave) frames.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
  return frames;
}

inline void place(XmSample& sample, int panning) { sample.panning = static_cast<uint8_t>(std::clamp(panning, 0, 255)); }

}  // namespace instrumentKit
