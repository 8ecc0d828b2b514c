/*
 * Builds a whole mono 16-bit PCM WAV file in memory (a 44-byte RIFF header, then each sample as a
 * little-endian 16-bit value) and only then writes it with one call. A sample out of range
 * therefore throws before any file is opened or truncated.
 */
#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  putTag(out, "RIFF");
  // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (24) and the data
  // chunk header (8) make 36, plus the data. For example, 1000 samples give 36 + 2000 = 2036.
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, 1);  // PCM
  putU16(out, 1);  // mono
  putU32(out, static_cast<uint32_t>(sampleRate));
  // Byte rate is sample rate times the 2-byte block, so 44100 gives 88200.
  putU32(out, static_cast<uint32_t>(sampleRate) * 2);
  putU16(out, 2);
  putU16(out, 16);
  putTag(out, "data");
  putU32(out, dataBytes);
  for (float s : samples) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected too.
    // Exactly ±1.0 is rejected as well.
    if (!(std::fabs(s) < 1.0f)) throw std::runtime_error(path + ": sample out of range");
    // For example, 0.5 gives lround(16383.5) = 16384, and -0.5 gives -16384, stored through int16
    // as 0xC000.
    putU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // fclose runs even after a short fwrite, so the file is always closed, and either failure is
  // reported.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot finish " + path);
}
