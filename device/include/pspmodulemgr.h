// Module control.
#pragma once
#include "psptypes.h"

// Stops and unloads the calling module: the host is told that the module has stopped and the calling thread ends.
// The host process goes on.
int sceKernelSelfStopUnloadModule(int unknown, SceSize argsize, void* argp);
