// Sample files are checked here before the sound library sees them. The library's WAV reader trusts the file: a
// channel count of 0 divides by zero, a data chunk longer than the file leaves a half-loaded sample that it later
// frees at a wild address, an empty data chunk gives a sample that frees another sample's sound. So the whole file
// is read once, checked, and the library is handed a plain copy of the sound (a 44-byte header and the sound as
// 16-bit values) instead of the file: what it reads is then always a form it handles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum class WavRefusal {
    none,
    unreadable, // missing, or cannot be read
    tooLarge,   // more than kMaxWavFileBytes
    malformed,  // not RIFF/WAVE, a chunk past the end of the file, no format before the sound, no sound
    unplayable, // a format the mixer cannot play: anything but mono 8- or 16-bit PCM at a rate it steps right
};

// About 47 seconds of 16-bit sound at 44100 Hz: far more than any effect needs, and the mixer keeps a sample as
// 16-bit values, so this also bounds the memory one sample may take.
constexpr size_t kMaxWavFileBytes = 4u << 20;

// Reads the whole file, refusing it as soon as it grows past kMaxWavFileBytes.
WavRefusal readWavFile(const char* path, std::vector<uint8_t>& file);
// Checks a WAV file and, when it is fine, writes the plain copy of its sound into plain.
WavRefusal plainWav(const std::vector<uint8_t>& file, std::vector<uint8_t>& plain);
