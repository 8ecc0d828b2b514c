// Small WAV helpers for the sound tests: writing the samples the game would load, reading what was captured.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct WavData {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples; // interleaved; 8-bit data is widened to 16 bits
};

// PCM WAV, 8 bits (unsigned, as WAV stores it) or 16 bits, of the given channels; samples are 16-bit values.
void writeWav(const std::string& path, const std::vector<int16_t>& samples, int channels = 1, int rate = 44100,
              int bits = 16);
bool readWav(const std::string& path, WavData& wav);

// A square wave of the given amplitude, 100 frames a half period, first half positive.
std::vector<int16_t> squareWave(int frames, int16_t amplitude);

// Stereo capture analysis. Frame positions count stereo frames.
int64_t firstSoundFrame(const std::vector<int16_t>& stereo, int64_t from = 0);
// channel: 0 left, 1 right, -1 both.
int peakIn(const std::vector<int16_t>& stereo, int64_t from, int64_t to, int channel = -1);
// How closely the left channel from stereo frame from on follows a mono sound: 1 for the same shape at any loudness,
// near 0 for an unrelated one (the normalised correlation over the sound's length).
double likeness(const std::vector<int16_t>& stereo, int64_t from, const std::vector<int16_t>& mono);
