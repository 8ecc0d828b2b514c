/*
 * Drives the headless run from the device's vertical blank: each one advances the frame clock,
 * moves the audio's virtual time, saves the screenshots asked for at that frame and, at the frame
 * limit, ends the process. finishRun gathers audio, screenshot and stats results into one status;
 * endRun uses it as the exit status.
 */
#include "headless/headless_backend.h"

#include "frames/frame_limit.h"
#include "frames/png_writer.h"

#include <cstdio>

HeadlessBackend::HeadlessBackend(const HostOptions& options, PadTimeline timeline, uint64_t startTick,
                                 HeadlessAudio& audio)
    : options_(options), timeline_(std::move(timeline)), clock_(startTick), stats_(options.stats), audio_(audio) {}

void HeadlessBackend::vblank(const uint32_t* frame) {
    stats_.waitBegins();
    // advance returns the new count, so the first vertical blank is frame 1.
    const uint64_t count = clock_.advance();
    // The audio moves before the run may end below, so the capture reaches this frame's time.
    audio_.advanceTo(clock_.elapsedMicros());
    for (const ScreenshotRequest& shot : options_.screenshots) {
        if (shot.frame != count) continue;
        std::string error;
        if (!saveFramePng(shot.path, frame, error)) {
            std::fprintf(stderr, "kokmelo: %s\n", error.c_str());
            failed_ = true;
        }
    }
    // endRun never returns, so waitEnds is not called for the last frame.
    if (options_.frames && count >= *options_.frames) endRun();
    stats_.waitEnds();
}

// Called once per vertical blank by the device, on the thread that waited for it.
device::PadState HeadlessBackend::pad() { return timeline_.at(clock_.frames()); }

bool HeadlessBackend::finishRun() {
    stats_.report(stderr);
    bool complete = finishAudio();
    for (const ScreenshotRequest& shot : options_.screenshots) {
        // Shots at frames the clock reached were saved or reported at their vertical blank; only
        // later ones are reported here.
        if (shot.frame <= clock_.frames()) continue;
        std::fprintf(stderr, "kokmelo: the run ended before frame %llu; %s was not saved\n",
                     static_cast<unsigned long long>(shot.frame), shot.path.c_str());
        complete = false;
    }
    return complete && !failed_;
}

bool HeadlessBackend::finishAudio() {
    if (audio_.finish()) return true;
    std::fprintf(stderr, "kokmelo: cannot write the audio capture %s\n", options_.audioCapture.c_str());
    return false;
}

void HeadlessBackend::endRun() {
    std::fflush(stdout);
    const bool complete = finishRun();
    // Status 1 when anything was not saved.
    endAtFrameLimit(clock_.frames(), complete ? 0 : 1);
}
