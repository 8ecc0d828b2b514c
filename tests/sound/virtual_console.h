// The console as the sound tests see it: a virtual clock that moves only when the test lets a vertical blank come,
// and the headless front end's audio output, captured to a WAV file. Installs itself as the device's backend.
#pragma once
#include "audio/headless_audio.h"

#include "device/backend.h"

#include <atomic>
#include <string>

class VirtualConsole : public device::Backend {
public:
    // Audio frames (44100 Hz) per video frame, and a block's worth.
    static constexpr int64_t kFrameAudio = 735;
    static constexpr int64_t kBlock = device::kAudioBlockFrames;

    explicit VirtualConsole(const std::string& capturePath, bool hasAudioDevice = true);
    ~VirtualConsole() override;

    // Lets n vertical blanks come, as the game's frame loop would.
    void runFrames(int n);
    int64_t frames() const { return frames_.load(); }
    // Ends the capture; false if it could not be written.
    bool finish() { return audio_.finish(); }

    void vblank(const uint32_t* frame) override;
    device::PadState pad() override { return {}; }
    uint64_t clockMicros() override { return elapsedMicros(); }
    bool realTime() const override { return false; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override { return audio_.submit(block, maxWaitMicros); }
    bool audioHasRoom(int maxWaitMicros) override { return audio_.hasRoom(maxWaitMicros); }
    bool audioOpen() override { return hasAudioDevice_; }
    void audioPlaying(bool playing) override { audio_.setPlaying(playing); }

private:
    uint64_t elapsedMicros() const { return frames_.load() * 1000000 / 60; }

    HeadlessAudio audio_;
    const bool hasAudioDevice_;
    std::atomic<int64_t> frames_{0};
};
