// The software graphics engine: runs finished display lists into video memory.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ge {

// Puts every register back to its power-on value (sceGuInit).
void resetEngine();

// Runs a finished list of `bytes` bytes, synchronously on the calling thread. Faults in the list are reported and
// skipped; the engine never reads outside [list, list + bytes) nor writes outside video memory.
void executeList(const uint8_t* list, size_t bytes);

} // namespace ge
