/*
 * Writes a WAV file in one pass: open puts a header that says no data yet, place appends frames at
 * growing frame positions with silence in any gap, and close pads or cuts the file to the final
 * frame count, then goes back and rewrites the header with the true sizes. A failed write only
 * sets failed_, so writing carries on and close reports the failure once.
 */
#include "audio/wav_capture.h"

#include "device/backend.h"

#include <unistd.h>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kHeaderBytes = 44;
constexpr uint32_t kChannels = 2;
// Four bytes a frame: two channels of 16 bits each.
constexpr uint32_t kBytesPerFrame = kChannels * sizeof(int16_t);

void putU16(unsigned char*& p, uint16_t v) {
    *p++ = v & 0xFF;
    *p++ = v >> 8;
}

// Lowest byte first, as RIFF stores its numbers.
void putU32(unsigned char*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = (v >> (8 * i)) & 0xFF;
}

void putTag(unsigned char*& p, const char* tag) {
    std::memcpy(p, tag, 4);
    p += 4;
}

std::array<unsigned char, kHeaderBytes> header(uint64_t frames) {
    // A RIFF file cannot say more than 4 GiB; a longer capture keeps its data but says the largest size it can.
    const uint64_t dataBytes = frames * kBytesPerFrame;
    // Clamped so that the RIFF size written below (dataSize + 36) still fits in 32 bits.
    const uint32_t dataSize = dataBytes > 0xFFFFFFFFull - kHeaderBytes ? 0xFFFFFFFFu - kHeaderBytes
                                                                        : static_cast<uint32_t>(dataBytes);
    std::array<unsigned char, kHeaderBytes> h{};
    unsigned char* p = h.data();
    putTag(p, "RIFF");
    // The RIFF size counts all that follows its own first 8 bytes: the 36 header bytes left plus
    // the data.
    putU32(p, dataSize + kHeaderBytes - 8);
    putTag(p, "WAVE");
    putTag(p, "fmt ");
    putU32(p, 16);
    putU16(p, 1); // PCM
    putU16(p, kChannels);
    putU32(p, device::kAudioRate);
    putU32(p, device::kAudioRate * kBytesPerFrame);
    putU16(p, kBytesPerFrame);
    putU16(p, 16);
    putTag(p, "data");
    putU32(p, dataSize);
    return h;
}

} // namespace

WavCapture::~WavCapture() {
    if (file_) std::fclose(file_);
}

bool WavCapture::open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    framesWritten_ = 0;
    failed_ = false;
    const auto h = header(0);
    // A failed header write stays in failed_ for close to report, while open still returns true.
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
    return true;
}

void WavCapture::writeSilence(uint64_t count) {
    // Silence goes out in pieces of at most one block of zeros, so a gap of 1.5 blocks is one full
    // block and then half of one.
    static const std::array<int16_t, device::kAudioBlockFrames * kChannels> zeros{};
    while (count > 0) {
        const uint64_t n = count < device::kAudioBlockFrames ? count : device::kAudioBlockFrames;
        if (std::fwrite(zeros.data(), kBytesPerFrame, n, file_) != n) failed_ = true;
        count -= n;
        framesWritten_ += n;
    }
}

void WavCapture::place(uint64_t position, const int16_t* frames, uint64_t count) {
    // A position before the end so far drops the whole block.
    if (!file_ || position < framesWritten_) return;
    writeSilence(position - framesWritten_);
    if (std::fwrite(frames, kBytesPerFrame, count, file_) != count) failed_ = true;
    framesWritten_ += count;
}

bool WavCapture::close(uint64_t frameCount) {
    if (!file_) return false;
    if (framesWritten_ < frameCount) writeSilence(frameCount - framesWritten_);
    if (std::fflush(file_) != 0) failed_ = true;
    // The flush comes first so that buffered bytes are in the file before it is cut; with 4096
    // frames written and a frameCount of 4000, the file becomes 44 + 16000 bytes.
    if (framesWritten_ > frameCount &&
        ftruncate(fileno(file_), static_cast<off_t>(kHeaderBytes + frameCount * kBytesPerFrame)) != 0)
        failed_ = true;
    const auto h = header(frameCount);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
