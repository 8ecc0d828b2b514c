// Writes the WAV fuzzer's seed corpus: files of our own that the loader accepts (8 and 16 bits, several rates,
// extra chunks, odd lengths with their pad byte) and near misses it refuses (stereo, other formats, lying lengths).
#include "wav_chunks.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Bytes sound(301, 0x40);
    const Bytes fmt = fmtBody({});
    const struct {
        const char* name;
        Bytes file;
    } seeds[] = {
        {"16bit", simpleWav({}, 200)},
        {"8bit", simpleWav({.rate = 8000, .bits = 8}, 301)},
        {"22050", simpleWav({.rate = 22050}, 150)},
        {"stereo", simpleWav({.channels = 2}, 100)},
        {"float", simpleWav({.tag = 3, .bits = 32}, 50)},
        {"extensible", simpleWav({.tag = 0xFFFE}, 50)},
        {"list-first", riffWave({{"LIST", Bytes(9, 'i')}, {"fmt ", fmt}, {"data", sound}})},
        {"odd-chunk", riffWave({{"fmt ", fmt}, {"note", Bytes(3, 'n')}, {"data", sound}})},
        {"fmt-extra", riffWave({{"fmt ", [&] {
                                     Bytes extra = fmt;
                                     extra.insert(extra.end(), {2, 0, 0, 0});
                                     return extra;
                                 }()},
                                {"data", sound}})},
        {"data-too-long", riffWave({{"fmt ", fmt}, {"data", sound, 5000}})},
        {"data-first", riffWave({{"data", sound}, {"fmt ", fmt}})},
        {"no-channels", simpleWav({.channels = 0, .blockAlign = 2}, 40)},
    };
    for (const auto& seed : seeds) writeBytes(folder + "/seed-" + seed.name + ".wav", seed.file);
    std::printf("%zu seeds in %s\n", sizeof seeds / sizeof seeds[0], folder.c_str());
    return 0;
}
