#include "platform/wav_check.h"

#include "platform/file_bytes.h"

#include <cstring>

namespace {

constexpr size_t kRiffHeaderBytes = 12; // "RIFF", length, "WAVE"
constexpr size_t kChunkHeaderBytes = 8; // tag, length
constexpr size_t kFormatBytes = 16;     // the PCM fields of a format chunk; more may follow
constexpr uint16_t kPcm = 1;
// The mixer steps through a sample by rate << 11 in 32 bits: from 2^21 Hz on, the step wraps and the pitch is wrong.
constexpr uint32_t kMaxRate = (1u << 21) - 1;

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct Format {
    uint16_t tag, channels, blockAlign, bits;
    uint32_t rate;
};

bool playable(const Format& f) {
    return f.tag == kPcm && f.channels == 1 && (f.bits == 8 || f.bits == 16) && f.blockAlign == f.bits / 8 &&
           f.rate >= 1 && f.rate <= kMaxRate;
}

} // namespace

WavRefusal readWavFile(const char* path, std::vector<uint8_t>& file) {
    switch (readFileBytes(path, kMaxWavFileBytes, file)) {
    case FileBytes::read: return WavRefusal::none;
    case FileBytes::tooLarge: return WavRefusal::tooLarge;
    default: return WavRefusal::unreadable;
    }
}

WavRefusal plainWav(const std::vector<uint8_t>& file, std::vector<uint8_t>& plain) {
    plain.clear();
    const size_t size = file.size();
    if (size < kRiffHeaderBytes || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return WavRefusal::malformed;
    // The RIFF length is not trusted (writers that stream often leave it wrong): every chunk up to the sound must lie
    // inside the file itself. Chunks of odd length are followed by a pad byte.
    bool haveFormat = false;
    Format format{};
    for (size_t at = kRiffHeaderBytes; size - at >= kChunkHeaderBytes;) {
        const uint8_t* chunk = file.data() + at;
        const uint32_t length = get32(chunk + 4);
        const uint8_t* body = chunk + kChunkHeaderBytes;
        if (length > size - at - kChunkHeaderBytes) return WavRefusal::malformed;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat || length < kFormatBytes) return WavRefusal::malformed;
            haveFormat = true;
            format = {get16(body), get16(body + 2), get16(body + 12), get16(body + 14), get32(body + 4)};
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return WavRefusal::malformed;
            if (!playable(format)) return WavRefusal::unplayable;
            // Only whole sample frames; a trailing odd byte of 16-bit sound is dropped.
            const uint32_t frames = length / format.blockAlign;
            if (frames == 0) return WavRefusal::malformed;
            // The copy is always 16-bit: the library widens 8-bit sound by shifting negative values left, which C
            // leaves undefined. The mixer keeps 16-bit values either way, so the sound is the same.
            const uint32_t bytes = frames * 2;
            plain.reserve(kRiffHeaderBytes + 2 * kChunkHeaderBytes + kFormatBytes + bytes);
            putTag(plain, "RIFF");
            put32(plain, uint32_t(4 + 2 * kChunkHeaderBytes + kFormatBytes + bytes));
            putTag(plain, "WAVE");
            putTag(plain, "fmt ");
            put32(plain, kFormatBytes);
            put16(plain, kPcm);
            put16(plain, 1);
            put32(plain, format.rate);
            put32(plain, format.rate * 2);
            put16(plain, 2);
            put16(plain, 16);
            putTag(plain, "data");
            put32(plain, bytes);
            if (format.bits == 16) {
                plain.insert(plain.end(), body, body + bytes);
            } else {
                // 8-bit WAV sound is unsigned around 128.
                for (uint32_t i = 0; i < frames; ++i) put16(plain, uint32_t(body[i] - 128) << 8);
            }
            return WavRefusal::none;
        }
        at += kChunkHeaderBytes + length + (length % 2);
        if (at > size) break; // the pad byte of a last chunk may be missing
    }
    return WavRefusal::malformed;
}
