// What the host asks of the device layer besides the SDK calls: the module's lifecycle as the console's loader sees it.
#pragma once
#include <cstdint>

namespace device {

// Waits until no thread created through the kernel is running (all are blocked in a kernel wait, or have ended).
// Returns false on time-out.
bool waitThreadsQuiet(uint32_t timeoutMicros);

// Set by sceKernelSelfStopUnloadModule; waits for it. Returns false on time-out.
bool waitModuleUnloaded(uint32_t timeoutMicros);
bool moduleUnloaded();
void resetModuleState();

// The vertical blank count since the device started.
uint64_t vblankCount();

} // namespace device
