// Audio of the window front end: blocks play through an SDL2 audio device (44100 Hz, stereo, signed 16-bit).
// The device pulls from a queue of our own that holds at most two blocks, and wakes the sound thread the moment it
// takes one, so the thread sleeps through each block instead of polling.
#pragma once
#include "device/backend.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class SdlAudio {
public:
    ~SdlAudio();
    bool open(); // false: no sound device; the game stays silent
    bool isOpen() const;
    // Sound thread: see device::Backend::audioHasRoom and audioSubmit.
    bool hasRoom(int maxWaitMicros);
    bool submit(const int16_t* block, int maxWaitMicros);
    // Window thread: a window without focus is silent (what was queued waits).
    void setPaused(bool paused);
    // The player's mute: the blocks are still taken and played at their pace (the game's sound runs on), as silence.
    void setMuted(bool muted) { muted_ = muted; }
    // Safe while the sound thread still calls in: it then finds no device. open, setPaused and close belong to one
    // thread (the window's).
    void close();

private:
    static constexpr size_t kBlockSamples = device::kAudioBlockFrames * 2;
    static constexpr size_t kQueueSamples = 2 * kBlockSamples;

    static void pull(void* self, Uint8* stream, int length);
    bool roomLocked() const { return device_ != 0 && queued_ <= kQueueSamples - kBlockSamples; }

    mutable std::mutex mutex_;
    std::condition_variable roomCame_;
    SDL_AudioDeviceID device_ = 0;
    std::array<int16_t, kQueueSamples> queue_{}; // a ring
    size_t readAt_ = 0;
    size_t queued_ = 0;
    std::atomic<bool> muted_{false};
};
