// The headless front end: no window and no sound device. Vertical blanks come as fast as the game reaches them,
// the pad follows the input script, chosen frames are saved as PNG, and the run may end after a number of frames.
#pragma once
#include "audio/headless_audio.h"
#include "frames/frame_clock.h"
#include "frames/frame_stats.h"
#include "input/input_script.h"
#include "run/options.h"

#include "device/backend.h"

#include <atomic>

class HeadlessBackend : public device::Backend {
public:
    HeadlessBackend(const HostOptions& options, PadTimeline timeline, uint64_t startTick, HeadlessAudio& audio);

    void vblank(const uint32_t* frame) override;
    device::PadState pad() override;
    uint64_t clockMicros() override { return clock_.tick(); }
    bool realTime() const override { return false; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override { return audio_.submit(block, maxWaitMicros); }
    bool audioHasRoom(int maxWaitMicros) override { return audio_.hasRoom(maxWaitMicros); }
    void audioPlaying(bool playing) override { audio_.setPlaying(playing); }

    // Ends the run (the frame limit came): finishes the audio, says so and ends the process with the run's status.
    [[noreturn]] void endRun();
    // Ends the run: writes the audio capture, says what could not be saved and gives the stats if asked for them.
    // False when something was not saved.
    bool finishRun();

private:
    bool finishAudio();

    const HostOptions& options_;
    PadTimeline timeline_;
    FrameClock clock_;
    FrameStats stats_;
    HeadlessAudio& audio_;
    std::atomic<bool> failed_{false};
};
