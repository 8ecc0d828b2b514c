// Cache control. The desktop's processor and our graphics engine share one coherent memory: nothing to do.
#pragma once

void sceKernelDcacheWritebackAll(void);
void sceKernelDcacheWritebackInvalidateAll(void);
