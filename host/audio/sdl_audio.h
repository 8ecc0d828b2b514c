// Audio of the window front end: blocks play through an SDL2 audio device (44100 Hz, stereo, signed 16-bit).
// A block may be queued while fewer than two blocks wait in SDL's queue.
#pragma once
#include <SDL.h>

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
    // Safe while the sound thread still calls in: it then finds no device.
    void close();

private:
    bool roomNow(); // with the mutex held

    mutable std::mutex mutex_;
    SDL_AudioDeviceID device_ = 0;
};
