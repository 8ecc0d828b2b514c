/*
 * Writes 16-bit test samples as plain 44-byte-header PCM WAV files, reads captured files back, and
 * measures the captures: where sound starts, its peak, and how closely it follows a mono original.
 * The measuring helpers take interleaved stereo with the left channel at even positions.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

// Reads little-endian; the top byte is widened to uint32_t before the shift, so a byte of 0x80 or
// more never shifts into an int's sign bit.
uint32_t get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const unsigned char* p) { return p[0] | p[1] << 8; }

} // namespace

void writeWav(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate, int bits) {
    const uint32_t bytesPerSample = bits / 8;
    // samples counts single values, not frames, so stereo input must hold both channels
    // interleaved.
    const uint32_t dataBytes = samples.size() * bytesPerSample;
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // 36 is the header that follows this field: WAVE, the 24-byte format chunk and the data
    // chunk's 8-byte head.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * bytesPerSample);
    put16(out, channels * bytesPerSample);
    put16(out, bits);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) {
        // 8-bit output keeps the high byte and shifts it to unsigned: 8000 gives 31 + 128 = 159,
        // and -8000 gives -32 + 128 = 96.
        if (bits == 8)
            out.push_back(static_cast<unsigned char>((s >> 8) + 128));
        else
            put16(out, static_cast<uint16_t>(s));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
}

bool readWav(const std::string& path, WavData& wav) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    // Even a plain file needs at least its 44 header bytes.
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    // Walks the chunks from byte 12 for as long as a whole 8-byte head fits; a fmt chunk fills
    // channels, rate and bits from body offsets 2, 4 and 14.
    while (at + 8 <= bytes.size()) {
        const uint32_t size = get32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            wav.channels = get16(body + 2);
            wav.rate = static_cast<int>(get32(body + 4));
            wav.bits = get16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Only 16-bit data is read, and only when its claimed size fits in the file; with a
            // fresh WavData, data before any fmt is refused because bits is still 0.
            if (wav.bits != 16 || at + 8 + size > bytes.size()) return false;
            // An odd size drops its last byte, so 601 bytes give 300 samples.
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), body, wav.samples.size() * 2);
            return true;
        }
        // Steps past the head, the body and the pad byte that follows an odd-sized body.
        at += 8 + size + (size & 1);
    }
    // Reaching the end without a data chunk counts as failure.
    return false;
}

std::vector<int16_t> squareWave(int frames, int16_t amplitude) {
    std::vector<int16_t> wave(frames);
    // i / 100 picks the half period, so frames 0 to 99 are +amplitude and frames 100 to 199 are
    // -amplitude.
    for (int i = 0; i < frames; ++i) wave[i] = (i / 100) % 2 ? static_cast<int16_t>(-amplitude) : amplitude;
    return wave;
}

int64_t firstSoundFrame(const std::vector<int16_t>& stereo, int64_t from) {
    // Returns the first frame at or after from (a negative from counts as 0) where either channel
    // is nonzero, or -1 if all are silent; a trailing unpaired value is never looked at.
    for (int64_t frame = std::max<int64_t>(from, 0); frame * 2 + 1 < static_cast<int64_t>(stereo.size()); ++frame)
        if (stereo[frame * 2] != 0 || stereo[frame * 2 + 1] != 0) return frame;
    return -1;
}

int peakIn(const std::vector<int16_t>& stereo, int64_t from, int64_t to, int channel) {
    int peak = 0;
    // to is clamped to the frames present and from to 0, so a window past the end gives 0 instead
    // of reading outside the capture; i % 2 picks the channel.
    to = std::min<int64_t>(to, static_cast<int64_t>(stereo.size() / 2));
    for (int64_t i = std::max<int64_t>(from, 0) * 2; i < to * 2; ++i)
        if (channel < 0 || i % 2 == channel) peak = std::max(peak, std::abs(int(stereo[i])));
    return peak;
}

double likeness(const std::vector<int16_t>& stereo, int64_t from, const std::vector<int16_t>& mono) {
    double both = 0, captured = 0, original = 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        // Compares the left channel only, at position 2 * (from + i); positions before the capture
        // are skipped and the loop stops at its end, so only the overlap counts.
        const int64_t at = 2 * (from + static_cast<int64_t>(i));
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(stereo.size())) break;
        const double a = stereo[at], b = mono[i];
        both += a * b, captured += a * a, original += b * b;
    }
    // This is the cosine of the two sequences: a scaled copy gives 1 and an inverted one -1, and
    // if either side is all zero the result is 0 rather than a division by zero.
    return captured > 0 && original > 0 ? both / std::sqrt(captured * original) : 0;
}
