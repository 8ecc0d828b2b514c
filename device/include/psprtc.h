// The real-time clock: ticks are microseconds since 0001-01-01.
#pragma once
#include "psptypes.h"

u32 sceRtcGetTickResolution(void);
int sceRtcGetCurrentTick(u64* tick);
int sceRtcTickAddMicroseconds(u64* destTick, const u64* srcTick, u64 numMS);
