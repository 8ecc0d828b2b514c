// Hooks between the parts of the device layer (not seen by the game or the host).
#pragma once
#include <cstdint>

namespace device::internal {

// The controller takes its sample for the vertical blank that just began.
void sampleController();

// When the calling thread's last sound-library update found the audio output full, waits (bounded) until there is
// room: the block the console's audio call would have made, taken where no library lock is held. Returns the
// microseconds it waited.
uint64_t waitForAudioRoom();

// Sleeps for a thread delay: real time on a real-time backend; on a virtual clock only a short yield.
void sleepMicros(uint64_t micros);

} // namespace device::internal
