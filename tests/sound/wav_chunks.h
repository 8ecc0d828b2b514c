// WAV files built chunk by chunk, so that a test or the fuzzer's seeds can say exactly what a file holds, lies
// included: a chunk may claim another length than it has.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string tag; // four characters
    Bytes body;
    int64_t claimedLength = -1; // written as the chunk's length instead of the body's size when 0 or more
};

// The fields of a format chunk: tag 1 is plain PCM.
struct WavFormat {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    int blockAlign = -1; // channels * bits / 8 unless 0 or more
};

Bytes fmtBody(const WavFormat& format);
// "RIFF", the length of the rest, "WAVE" and the chunks, each padded to an even length as RIFF wants.
Bytes riffWave(const std::vector<Chunk>& chunks);
// A mono tone of the given frames: a plain 44-byte-header file as most programs write it.
Bytes simpleWav(const WavFormat& format, int frames);
void writeBytes(const std::string& path, const Bytes& bytes);
