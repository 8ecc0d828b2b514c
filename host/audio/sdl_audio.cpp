#include "sdl_audio.h"

bool SdlAudio::open() { return false; }
bool SdlAudio::submit(const int16_t*, int) { return false; }
void SdlAudio::setPaused(bool) {}
void SdlAudio::close() {}
