// The end of a run that --frames limits, shared by the front ends that stop the process around the game: the game is
// parked in its vertical blank with nothing half-written, so the process ends there instead of unloading it.
#pragma once
#include <cstdint>

// Says "kokmelo: stopped after N frames", flushes what was printed and ends the process with the status.
[[noreturn]] void endAtFrameLimit(uint64_t frames, int status);
