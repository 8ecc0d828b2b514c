/*
 * Builds WAV bytes little-endian: fmtBody lays out the 16-byte format body, riffWave wraps tagged
 * chunks in the RIFF header, and simpleWav joins both around a square-wave data chunk; writeBytes
 * stores any result.
 */
#include "wav_chunks.h"

#include <cstdio>
#include <cstdlib>

namespace {

void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, so the four bytes come out least significant first.
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

Bytes fmtBody(const WavFormat& format) {
    // A negative blockAlign means derive it, for example 1 channel of 16 bits gives 2.
    const uint16_t blockAlign =
        format.blockAlign >= 0 ? uint16_t(format.blockAlign) : uint16_t(format.channels * format.bits / 8);
    Bytes body;
    put16(body, format.tag);
    put16(body, format.channels);
    put32(body, format.rate);
    // Bytes per second are rate times block size, for example 44100 * 2 = 88200.
    put32(body, format.rate * blockAlign);
    put16(body, blockAlign);
    put16(body, format.bits);
    return body;
}

Bytes riffWave(const std::vector<Chunk>& chunks) {
    Bytes rest = {'W', 'A', 'V', 'E'};
    for (const Chunk& chunk : chunks) {
        rest.insert(rest.end(), chunk.tag.begin(), chunk.tag.end());
        // claimedLength lets a chunk state a size other than its body's, while the body written
        // stays the same.
        put32(rest, chunk.claimedLength >= 0 ? uint32_t(chunk.claimedLength) : uint32_t(chunk.body.size()));
        rest.insert(rest.end(), chunk.body.begin(), chunk.body.end());
        // The pad byte follows the body but is not counted in the chunk's stated length.
        if (chunk.body.size() % 2) rest.push_back(0);
    }
    Bytes file = {'R', 'I', 'F', 'F'};
    // The RIFF length counts everything after itself: WAVE, each chunk head, the bodies and the
    // pads.
    put32(file, uint32_t(rest.size()));
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

Bytes simpleWav(const WavFormat& format, int frames) {
    Bytes data;
    for (int i = 0; i < frames * format.channels; ++i) {
        // A square wave of 100 frames a half period; 8-bit WAV data is unsigned.
        const bool high = (i / format.channels / 100) % 2 == 0;
        if (format.bits == 8)
            data.push_back(high ? 0xC0 : 0x40);
        else
            put16(data, high ? 0x2000 : 0xE000);
    }
    return riffWave({{"fmt ", fmtBody(format)}, {"data", data}});
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Aborts when the file can't be opened, so a test never goes on without its input.
    if (!f) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
