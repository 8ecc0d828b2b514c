// A scripted controller latch and clock for the input reader's tests. The test executable defines the platform's
// latch and clock functions itself, so the reader runs unchanged against them.
#pragma once
#include <psptypes.h>

namespace fake {

// Puts exactly these buttons down; what went down and up is gathered until the next latch read.
void setButtons(u32 buttons);
void advanceMicros(u64 micros);
u64 currentTick();
int samplingCycle();
int samplingMode();
// Back to no buttons, an empty latch and a clock at its start.
void reset();

} // namespace fake
