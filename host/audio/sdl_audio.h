// Audio of the window front end: blocks play through SDL2's audio output.
#pragma once
#include <cstdint>

class SdlAudio {
public:
    bool open(); // false: no sound device; the game stays silent
    bool submit(const int16_t* block, int maxWaitMicros);
    void setPaused(bool paused);
    void close();
};
