// The device's backend inside a web page. The game thread meets it at every vertical blank: the frame is published
// for the page to draw at its next animation frame, and the thread waits for the next 1/60 s of real time, whatever
// the screen's refresh rate. The page hands over the pad (or an input script does) and whether it is hidden, and plays
// the audio ring.
#pragma once
#include "frames/frame_clock.h"
#include "frames/frame_stats.h"
#include "input/input_script.h"
#include "run/options.h"
#include "web/page_link.h"

#include "device/backend.h"

#include <chrono>
#include <cstdint>
#include <optional>

class WebBackend : public device::Backend {
public:
    // With a script the pad follows it instead of the page's keys.
    WebBackend(const HostOptions& options, std::optional<PadTimeline> script, uint64_t startTick);

    void vblank(const uint32_t* frame) override;
    device::PadState pad() override;
    uint64_t clockMicros() override { return clock_.tick(); }
    bool realTime() const override { return true; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override;
    bool audioHasRoom(int maxWaitMicros) override;
    void audioPlaying(bool playing) override;

    // With --stats: the frame statistics, and the vertical blanks that came late, past their 1/60 s.
    void reportStats() const;

private:
    using Clock = std::chrono::steady_clock;
    void publish(const uint32_t* frame);
    // Waits while the page is hidden or without focus; true when it did (the beat then starts afresh).
    bool waitWhileStill();
    // The frame limit came: the stats, and the process ends around the game parked in its vertical blank.
    [[noreturn]] void endRun();

    const HostOptions& options_;
    std::optional<PadTimeline> script_;
    FrameClock clock_;
    FrameStats stats_;
    PageLink& link_;
    Clock::time_point next_;
    uint64_t late_ = 0; // on the game thread only
};
