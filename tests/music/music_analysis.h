// Reading music off a stereo capture (interleaved 16-bit, 44100 Hz): its beat, its level, its steepest step.
#pragma once
#include <cstdint>
#include <vector>

constexpr double kAudioRate = 44100;

// The beat's period in seconds within stereo frames [from, to), looked for within 10 % of near: the lag at which
// the sound's low-end onsets (our themes have a kick on every beat) repeat best. Off by a few percent, a beat would
// be found at the window's edge or at a neighbouring sixteenth's multiple instead. Onsets on every beat repeat as
// well at two beats and at a bar, so an open search could not tell a beat from a bar.
double beatPeriod(const std::vector<int16_t>& stereo, int64_t from, int64_t to, double near);
// RMS level of both channels in dB below full scale; -200 for exact silence.
double rmsDbfs(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
// The largest difference between consecutive samples of a channel.
int largestStep(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
// Whether every sample in the range is zero.
bool allZero(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
