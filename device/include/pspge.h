// The graphics engine's video memory: 2 MiB, aligned to 2 MiB.
#pragma once
#include "psptypes.h"

void* sceGeEdramGetAddr(void);
unsigned int sceGeEdramGetSize(void);
