// The device's backend while a window is shown. The game thread meets it at every vertical blank; the window's own
// thread (the process's main thread, which SDL needs) hands it the pad and takes the frames.
#pragma once
#include "audio/sdl_audio.h"
#include "frames/frame_clock.h"
#include "frames/frame_stats.h"
#include "window/fresh_area.h"
#include "input/input_script.h"
#include "input/key_taps.h"
#include "run/options.h"
#include "window/vblank_pacer.h"

#include "device/backend.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class WindowBackend : public device::Backend {
public:
    // Without a script the pad is what the player's keys hand over, shaped into taps by the settings.
    WindowBackend(const HostOptions& options, std::optional<PadTimeline> script, uint64_t startTick, SdlAudio& audio,
                  const TapSettings& taps);
    ~WindowBackend() override;

    // Game thread.
    void vblank(const uint32_t* frame) override;
    device::PadState pad() override;
    uint64_t clockMicros() override { return clock_.tick(); }
    bool realTime() const override { return true; }
    bool audioSubmit(const int16_t* block, int maxWaitMicros) override { return audio_.submit(block, maxWaitMicros); }
    bool audioHasRoom(int maxWaitMicros) override { return audio_.hasRoom(maxWaitMicros); }
    bool audioOpen() override { return audio_.isOpen(); }

    // Window thread.
    // What the player's keys and gamepad hold now, at a moment of SDL_GetTicks: called at each key or button event.
    void setLivePad(const device::PadState& pad, uint32_t ms);
    // Once every event that came before ms is taken: the held keys that tap again. The time of the next such tap
    // (SDL_GetTicks), if a key is held.
    std::optional<uint32_t> repeatKeys(uint32_t ms);
    // Why the console stands still (clock, game and sound), as on the console while its system asks something.
    enum Still : unsigned { kUnfocused = 1, kAsking = 2 };
    void setStill(Still reason, bool still);
    uint64_t frames() const { return clock_.frames(); }
    // Hands the newest frame (480 x 272, packed) to draw if one came since the last call, with the area that changed
    // since then. With `whole`, the frame is handed over in any case, all of it fresh.
    // The frame is not copied: the game thread waits at its vertical blank while draw runs, so draw only draws.
    using FrameDrawer = std::function<void(const std::vector<uint32_t>& pixels, const FreshArea& fresh)>;
    bool drawFrame(const FrameDrawer& draw, bool whole = false);
    // Hands the newest frame to read, and leaves what changed for the next drawFrame.
    using FrameReader = std::function<void(const std::vector<uint32_t>& pixels)>;
    void readFrame(const FrameReader& read);
    bool frameLimitReached() const;
    // From now on the game thread stays parked at its next vertical blank.
    void stopGame();
    // Called on the game thread when a new frame or the frame limit is there for the window thread to see.
    void setNotify(std::function<void()> notify) { notify_ = std::move(notify); }
    bool openRecording(std::string& error);
    const FrameStats& stats() const { return stats_; }

private:
    void writeRecordLine(const std::string& line);
    // A tap became owed or the keys changed: a batch of frames ahead of time ends (unlocks).
    void inputCameLocked(std::unique_lock<std::mutex>& lock);

    const HostOptions& options_;
    std::optional<PadTimeline> script_;
    FrameClock clock_;
    FrameStats stats_;
    SdlAudio& audio_;

    std::mutex mutex_; // all but the frame
    std::condition_variable wake_;
    KeyTaps taps_;
    unsigned still_ = 0;
    bool stopped_ = false;
    bool limitReached_ = false;
    std::mutex frameMutex_; // the frame and what of it changed
    std::vector<uint32_t> frame_;
    FreshArea fresh_; // changed since the window last took the frame
    bool displayOn_ = false;
    VblankPacer pacer_;
    bool inputCame_ = false; // the keys changed since the game thread last began a frame

    std::function<void()> notify_;
    FILE* record_ = nullptr;
    std::optional<device::PadState> recordedPad_;
};
