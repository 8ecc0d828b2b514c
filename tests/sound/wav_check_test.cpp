// The check every sample file passes before the sound library reads it: hostile files are refused for the right
// reason, and the files the mixer can play come out as the plain copy the library is handed.
#include "gfx/temp_dir.h"
#include "platform/wav_check.h"
#include "wav_chunks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Its header is exactly 44 bytes (12 for RIFF, length and WAVE, 24 for the format chunk, 8 for the
// data chunk's head), so the sound starts at byte 44 and the whole file is 644 bytes; the cases
// below rely on both.
const Bytes kTone = simpleWav({}, 300); // 16-bit mono at 44100 Hz, 600 bytes of sound

// The file with four bytes at the given place replaced by a little-endian word (a tag or a length).
Bytes withWord(Bytes file, size_t at, uint32_t word) {
    // The low byte goes first, so word 0x11223344 puts 0x44, 0x33, 0x22, 0x11 at at to at + 3; at
    // + 3 must lie inside the file.
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(word >> (8 * i));
    return file;
}

// n must not exceed the file's size; firstBytes(kTone, 10) keeps only the first 10 bytes, which
// cuts into the header.
Bytes firstBytes(const Bytes& file, size_t n) { return Bytes(file.begin(), file.begin() + n); }

// The plain copy of a simple 8-bit file: its unsigned bytes around 128 become 16-bit values 256 times as large.
Bytes widened(const Bytes& eightBitFile, uint32_t rate) {
    // Reads from byte 44 on, so the 8-bit file must have the plain 44-byte header that simpleWav
    // writes. Byte 0xC0 (192) gives (192 - 128) * 256 = 16384, and byte 0x40 (64) gives -64 * 256
    // = -16384, which is stored as 0xC000 low byte first.
    Bytes sound;
    for (size_t i = 44; i < eightBitFile.size(); ++i) {
        const uint16_t value = uint16_t((eightBitFile[i] - 128) * 256);
        sound.insert(sound.end(), {uint8_t(value), uint8_t(value >> 8)});
    }
    // The copy carries the default 16-bit mono format at the same rate, so it differs from the
    // input only in sample width.
    return riffWave({{"fmt ", fmtBody({.rate = rate})}, {"data", sound}});
}

// One hostile file and the refusal plainWav must give for it; name labels a failing expectation.
struct Refused {
    const char* name;
    Bytes file;
    WavRefusal refusal;
};

TEST(WavCheck, RefusesHostileFilesForTheirReason) {
    // 600 bytes is an even count, so riffWave adds no pad; the case claiming 601 claims one byte
    // more than the chunk holds.
    const Bytes tone = Bytes(600, 0x20);
    const Bytes fmt = fmtBody({});
    // Length claims past the end, cut files, chunks in the wrong order or count, and missing,
    // empty or sub-sample sound must be malformed. Files that parse but cannot be mixed must be
    // unplayable: channels other than one, widths other than 8 or 16, a block size that doesn't
    // match the width, non-PCM tags, and a rate of 0 or 1 << 21.
    const Refused cases[] = {
        {"empty", {}, WavRefusal::malformed},
        {"header cut short", firstBytes(kTone, 10), WavRefusal::malformed},
        {"not RIFF", withWord(Bytes(kTone), 0, 0x58464952 /* "RIFX" */), WavRefusal::malformed},
        {"not WAVE", withWord(Bytes(kTone), 8, 0x20495641 /* "AVI " */), WavRefusal::malformed},
        {"cut in half", firstBytes(kTone, kTone.size() / 2), WavRefusal::malformed},
        {"data claims more than the file", riffWave({{"fmt ", fmt}, {"data", tone, 601}}), WavRefusal::malformed},
        {"data claims 4 GiB", riffWave({{"fmt ", fmt}, {"data", tone, 0xFFFFFFFF}}), WavRefusal::malformed},
        {"chunk before the format claims 4 GiB", riffWave({{"LIST", Bytes(4), 0xFFFFFFF8}, {"fmt ", fmt},
                                                           {"data", tone}}), WavRefusal::malformed},
        {"format chunk of 14 bytes", riffWave({{"fmt ", firstBytes(fmt, 14)}, {"data", tone}}), WavRefusal::malformed},
        {"sound before its format", riffWave({{"data", tone}, {"fmt ", fmt}}), WavRefusal::malformed},
        {"two formats", riffWave({{"fmt ", fmt}, {"fmt ", fmt}, {"data", tone}}), WavRefusal::malformed},
        {"no sound", riffWave({{"fmt ", fmt}}), WavRefusal::malformed},
        {"empty sound", riffWave({{"fmt ", fmt}, {"data", {}}}), WavRefusal::malformed},
        {"one byte of 16-bit sound", riffWave({{"fmt ", fmt}, {"data", {0x7F}}}), WavRefusal::malformed},
        {"no channels", simpleWav({.channels = 0, .blockAlign = 2}, 300), WavRefusal::unplayable},
        {"stereo", simpleWav({.channels = 2}, 300), WavRefusal::unplayable},
        {"24 bits", simpleWav({.bits = 24}, 300), WavRefusal::unplayable},
        {"8 bits in blocks of 2", simpleWav({.bits = 8, .blockAlign = 2}, 300), WavRefusal::unplayable},
        {"16 bits in blocks of 1", simpleWav({.blockAlign = 1}, 300), WavRefusal::unplayable},
        {"floating point", simpleWav({.tag = 3, .bits = 32}, 300), WavRefusal::unplayable},
        {"compressed", simpleWav({.tag = 2}, 300), WavRefusal::unplayable},
        {"rate 0", simpleWav({.rate = 0}, 300), WavRefusal::unplayable},
        {"rate past the mixer's step", simpleWav({.rate = 1u << 21}, 300), WavRefusal::unplayable},
    };
    // plain starts non-empty, so the check proves that a refusal clears the output rather than
    // leaving stale bytes in it.
    for (const Refused& c : cases) {
        Bytes plain = {1, 2, 3};
        EXPECT_EQ(plainWav(c.file, plain), c.refusal) << c.name;
        EXPECT_TRUE(plain.empty()) << c.name;
    }
}

// A file plainWav must accept, with the exact bytes it must produce.
struct Accepted {
    const char* name;
    Bytes file;
    Bytes plain;
};

TEST(WavCheck, PlayableFilesComeOutPlain) {
    const WavFormat eightBit{.rate = 8000, .bits = 8};
    // The 600 bytes of kTone's sound, taken after its 44-byte header.
    const Bytes sound(kTone.begin() + 44, kTone.end());
    Bytes fmtWithExtra = fmtBody({});
    // The two extra bytes make an 18-byte format chunk; the expected output is kTone with its
    // 16-byte chunk, so the extra bytes must be dropped.
    fmtWithExtra.insert(fmtWithExtra.end(), {0, 0});
    // Each accepted file comes out in the canonical 44-byte-header layout. Other chunks are
    // dropped, the RIFF length is recomputed, a stray odd byte of 16-bit sound is cut, and 8-bit
    // sound is widened. Rates from 1 to (1 << 21) - 1 pass, against the refused 0 and 1 << 21.
    const Accepted cases[] = {
        {"plain 16 bits", kTone, kTone},
        {"plain 8 bits", simpleWav(eightBit, 300), widened(simpleWav(eightBit, 300), 8000)},
        {"slowest rate", simpleWav({.rate = 1}, 300), simpleWav({.rate = 1}, 300)},
        {"fastest rate", simpleWav({.rate = (1u << 21) - 1}, 300), simpleWav({.rate = (1u << 21) - 1}, 300)},
        {"a list before the format and an odd chunk with its pad before the sound",
         riffWave({{"LIST", Bytes(10, 'x')}, {"fmt ", fmtBody({})}, {"note", Bytes(7, 'y')}, {"data", sound}}), kTone},
        {"format chunk with extra bytes", riffWave({{"fmt ", fmtWithExtra}, {"data", sound}}), kTone},
        {"chunks after the sound", riffWave({{"fmt ", fmtBody({})}, {"data", sound}, {"junk", Bytes(3), 99999}}),
         kTone},
        {"RIFF length wrong", withWord(Bytes(kTone), 4, 0xFFFFFFFF), kTone},
        {"a stray byte after 16-bit sound", [&] {
             // 601 bytes of sound, which riffWave pads to 602; only the 600 bytes that form whole
             // samples must survive.
             Bytes odd = sound;
             odd.push_back(0x55);
             return riffWave({{"fmt ", fmtBody({})}, {"data", odd}});
         }(), kTone},
    };
    for (const Accepted& c : cases) {
        Bytes plain;
        // The expected bytes are compared in full, not only the result code.
        EXPECT_EQ(plainWav(c.file, plain), WavRefusal::none) << c.name;
        EXPECT_EQ(plain, c.plain) << c.name;
    }
}

TEST(WavCheck, OurOwnSamplesPassUnchanged) {
    // KOKMELO_BUILD must name the build tree; the samples are read from its staged game folder.
    const char* build = std::getenv("KOKMELO_BUILD");
    ASSERT_NE(build, nullptr);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(build) + "/stage/GAME_Kokmelo/Samples")) {
        Bytes file, plain;
        ASSERT_EQ(readWavFile(entry.path().c_str(), file), WavRefusal::none) << entry.path();
        EXPECT_EQ(plainWav(file, plain), WavRefusal::none) << entry.path();
        // The shipped samples must already be in plain form, so the check must hand them back byte
        // for byte.
        EXPECT_EQ(plain, file) << entry.path();
        ++checked;
    }
    // Exactly three files are expected in the folder; any other file there fails either the count
    // or the checks above.
    EXPECT_EQ(checked, 3);
}

TEST(WavCheck, ReadsWholeFilesUpToTheLimit) {
    TempDir dir;
    Bytes file;
    // A file of exactly kMaxWavFileBytes is read in full even though its bytes are no WAV, since
    // readWavFile only reads and checks size.
    writeBytes(dir.file("limit.wav"), Bytes(kMaxWavFileBytes, 7));
    EXPECT_EQ(readWavFile(dir.file("limit.wav").c_str(), file), WavRefusal::none);
    EXPECT_EQ(file.size(), kMaxWavFileBytes);
    // One byte over the limit is refused as too large.
    writeBytes(dir.file("over.wav"), Bytes(kMaxWavFileBytes + 1, 7));
    EXPECT_EQ(readWavFile(dir.file("over.wav").c_str(), file), WavRefusal::tooLarge);
    // A missing path and a directory are both unreadable.
    EXPECT_EQ(readWavFile(dir.file("missing.wav").c_str(), file), WavRefusal::unreadable);
    EXPECT_EQ(readWavFile(dir.path().c_str(), file), WavRefusal::unreadable) << "a folder";
}

} // namespace
