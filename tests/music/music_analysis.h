// Reading music off a stereo capture (interleaved 16-bit, 44100 Hz): its beat, its level, its steepest step.
#pragma once
#include <cstdint>
#include <vector>

constexpr double kAudioRate = 44100;

// The beat's period in seconds within stereo frames [from, to): the lag between 0.35 and 0.8 s at which the
// sound's onsets (rises of its loudness) repeat best. Our themes have a kick on every beat.
double beatPeriod(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
// RMS level of both channels in dB below full scale; -200 for exact silence.
double rmsDbfs(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
// The largest difference between consecutive samples of a channel.
int largestStep(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
// Whether every sample in the range is zero.
bool allZero(const std::vector<int16_t>& stereo, int64_t from, int64_t to);
