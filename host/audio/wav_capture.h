// A 16-bit stereo 44100 Hz WAV file written as the audio comes, block by block, with silence where none came.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

class WavCapture {
public:
    WavCapture() = default;
    ~WavCapture();
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    bool open(const std::string& path);
    bool isOpen() const { return file_ != nullptr; }
    // Puts frames (interleaved left, right) at the given frame position; positions only ever grow. Whatever lies
    // between the end so far and the position is silence.
    void place(uint64_t position, const int16_t* frames, uint64_t count);
    // Ends the file exactly at the given frame count (silence up to it, or cut back to it) and closes it.
    // False if anything could not be written.
    bool close(uint64_t frameCount);

private:
    void writeSilence(uint64_t count);

    FILE* file_ = nullptr;
    uint64_t framesWritten_ = 0;
    bool failed_ = false;
};
