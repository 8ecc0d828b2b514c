// The device's backend inside a web page. The game thread meets it at every vertical blank: the frame is published
// for the page to draw at its next animation frame, and the thread waits for the next 1/60 s of real time, whatever
// the screen's refresh rate. The page hands over the pad and whether it is hidden, and plays the audio ring.
#pragma once
#include "frames/frame_clock.h"
#include "frames/frame_stats.h"
#include "run/options.h"
#include "web/page_link.h"

#include "device/backend.h"

#include <chrono>

class WebBackend : public device::Backend {
public:
    WebBackend(const HostOptions& options, uint64_t startTick);

    void vblank(const uint32_t* frame) override;
    device::PadState pad() override;
    uint64_t clockMicros() override { return clock_.tick(); }
    bool realTime() const override { return true; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override;
    bool audioHasRoom(int maxWaitMicros) override;
    void audioPlaying(bool playing) override;

    const FrameStats& stats() const { return stats_; }

private:
    using Clock = std::chrono::steady_clock;
    void publish(const uint32_t* frame);
    // Waits while the page is hidden or without focus; true when it did (the beat then starts afresh).
    bool waitWhileStill();

    FrameClock clock_;
    FrameStats stats_;
    PageLink& link_;
    Clock::time_point next_;
};
