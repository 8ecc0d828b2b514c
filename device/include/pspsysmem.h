// Memory partition queries.
#pragma once
#include "psptypes.h"

// Free bytes of the user partition. The desktop has plenty; it reports a fixed figure so that logs stay repeatable.
SceSize sceKernelTotalFreeMemSize(void);
SceSize sceKernelMaxFreeMemSize(void);
