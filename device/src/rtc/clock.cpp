// The real-time clock in microseconds since 0001-01-01, from the backend (real or virtual time).
#include "psprtc.h"

#include "device/backend.h"

#include <chrono>

namespace {
// Microseconds from 0001-01-01 to 1970-01-01.
constexpr u64 kUnixEpochTick = 62135596800000000ull;
} // namespace

u32 sceRtcGetTickResolution(void) { return 1000000; }

int sceRtcGetCurrentTick(u64* tick) {
    if (!tick) return -1;
    if (device::Backend* b = device::backend()) {
        *tick = b->clockMicros();
    } else {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        *tick = kUnixEpochTick + static_cast<u64>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    }
    return 0;
}

int sceRtcTickAddMicroseconds(u64* destTick, const u64* srcTick, u64 numMS) {
    if (!destTick || !srcTick) return -1;
    *destTick = *srcTick + numMS;
    return 0;
}
