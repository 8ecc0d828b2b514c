#include "music/mod_file.h"

#include <cstdint>

namespace {

constexpr int kRows = 64;
constexpr int kSampleBytes = 64; // one looped cycle of a square wave
constexpr int kPeriodC2 = 428;
constexpr int kBreakRow = 8;

void put16be(std::string& out, int value) {
    out += char(value >> 8);
    out += char(value & 0xFF);
}

std::string channelTag(int channels) {
    if (channels == 4) return "M.K.";
    if (channels < 10) return std::to_string(channels) + "CHN";
    return std::to_string(channels) + "CH";
}

} // namespace

std::string heldNoteSong(int channels) {
    std::string song(20, '\0'); // title
    for (int sample = 0; sample < 31; ++sample) {
        song += std::string(22, '\0');
        const bool used = sample == 0;
        put16be(song, used ? kSampleBytes / 2 : 0); // length in words
        song += '\0';                                // finetune
        song += char(used ? 64 : 0);                 // volume
        put16be(song, 0);                            // loop start
        put16be(song, used ? kSampleBytes / 2 : 1);  // loop length: the whole sample loops
    }
    song += char(1); // one position
    song += char(0);
    song += std::string(128, '\0'); // the order: pattern 0
    song += channelTag(channels);
    for (int row = 0; row < kRows; ++row) {
        for (int channel = 0; channel < channels; ++channel) {
            uint8_t cell[4] = {0, 0, 0, 0};
            if (row == 0 && channel == 0) {
                cell[0] = uint8_t(kPeriodC2 >> 8);
                cell[1] = uint8_t(kPeriodC2 & 0xFF);
                cell[2] = 1 << 4; // sample 1, no effect
            }
            if (row == kBreakRow - 1 && channel == 1) cell[2] = 0x0D; // pattern break: the song's end
            song.append(reinterpret_cast<const char*>(cell), 4);
        }
    }
    for (int i = 0; i < kSampleBytes; ++i) song += char(i < kSampleBytes / 2 ? 60 : -60);
    return song;
}
