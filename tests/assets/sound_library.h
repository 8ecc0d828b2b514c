#pragma once
// The sound library started as the game starts it (16-bit stereo, software mixing of music and effects, 44100 Hz,
// the standard mixer), on its silent output, for tests that load and render through it.
#include <mikmod.h>

// Registers the silent output and the loaders where they are not yet (the library ties its lists into a loop when
// one is registered twice), and starts the library. False if it did not start: MikMod_errno says why.
bool startSoundLibrary();
