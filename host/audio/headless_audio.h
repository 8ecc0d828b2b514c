// Audio of the headless front end: blocks are paced on the virtual clock and can be captured to a WAV file.
#pragma once
#include <cstdint>
#include <string>

class HeadlessAudio {
public:
    explicit HeadlessAudio(std::string capturePath); // empty: no capture
    // Called by the sound thread; see device::Backend::audioSubmit.
    bool submit(const int16_t* block, int maxWaitMicros);
    // Called at each vertical blank once the virtual clock has moved to this many microseconds since the start.
    void advanceTo(uint64_t elapsedMicros);
    // Ends the run's audio; writes the capture if one was asked for. False when it could not be written.
    bool finish();

private:
    std::string capturePath_;
};
