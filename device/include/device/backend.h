// The device layer's one door to the outside: the host implements a Backend (window or headless) and installs it
// before it loads the module. Everything the console's system software needs from the desktop goes through here.
#pragma once
#include <cstdint>

namespace device {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;
constexpr int kFrameStride = 512;       // pixels a row in video memory
constexpr int kAudioBlockFrames = 1024; // stereo frames per audio block
constexpr int kAudioRate = 44100;

struct PadState {
    uint32_t buttons = 0; // PSP_CTRL_* bits
    uint8_t x = 128;      // analogue stick, 128 at rest
    uint8_t y = 128;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Called by the thread that waits for the vertical blank. frame is the 8888 frame on show (kFrameStride pixels a
    // row, kScreenHeight rows) or nullptr while the display is off. Returns when the next vertical blank begins;
    // it may never return when the host has decided to end the run there.
    virtual void vblank(const uint32_t* frame) = 0;

    // The controller as it is now; the device samples it once per vertical blank.
    virtual PadState pad() = 0;

    // The console's clock: microseconds since 0001-01-01.
    virtual uint64_t clockMicros() = 0;

    // Whether time is real (thread delays sleep) or virtual (it moves only at vertical blanks).
    virtual bool realTime() const = 0;

    // Audio output: queues one block of kAudioBlockFrames stereo 16-bit frames when fewer than two blocks are waiting
    // to be played. When two are waiting it waits at most maxWaitMicros for room and returns false if none came.
    virtual bool audioSubmit(const int16_t* block, int maxWaitMicros) = 0;

    // Waits at most maxWaitMicros until a block may be queued. The device's sound driver asks (without waiting)
    // before it mixes, so that each block holds the newest sounds; when there is no room the sound thread waits here
    // (up to about a block's time) at its next kernel delay, where it holds no lock of the sound library. A backend
    // without this check lets audioSubmit do the waiting.
    virtual bool audioHasRoom(int maxWaitMicros) {
        (void)maxWaitMicros;
        return true;
    }
    // Asked when the sound library starts: false when there is no audio device (the library then cannot start and
    // the game stays silent).
    virtual bool audioOpen() { return true; }
    // The sound library's output switch: on once it starts, off while a game is paused and when it ends. While it
    // is off no blocks come.
    virtual void audioPlaying(bool playing) { (void)playing; }
};

// Installs the backend (before the module loads) and removes it (after it has unloaded).
void setBackend(Backend* backend);
Backend* backend();

// How loud the game's music and its sound effects play, each in percent of full (0-100; outside that, the nearer
// end). The audio output applies them to the blocks it mixes from then on: the music at its next tick, an effect
// from the next one the game starts. Until the host sets them both are 100, the sound library's own full volume.
void setAudioVolumes(int musicPercent, int effectsPercent);

} // namespace device
