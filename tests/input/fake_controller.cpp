/*
 * Keeps the held buttons, the presses and releases since the last latch read, a microsecond clock
 * and the last sampling settings in file-scope state. It defines the platform's controller and
 * clock calls over that state, and the fake calls let tests drive and inspect it.
 */
#include "fake_controller.h"

#include <pspctrl.h>
#include <psprtc.h>

namespace {
u32 down = 0;
u32 wentDown = 0;
u32 wentUp = 0;
// An arbitrary start far from zero, as the console's clock counts from year 1.
constexpr u64 kStartTick = 63'000'000'000'000'000ull;
u64 tick = kStartTick;
int cycle = -1;
int mode = -1;
} // namespace

namespace fake {

void setButtons(u32 buttons) {
    // A button pressed and let go between reads shows in both edges.
    wentDown |= buttons & ~down;
    wentUp |= down & ~buttons;
    down = buttons;
}
void advanceMicros(u64 micros) { tick += micros; }
u64 currentTick() { return tick; }
int samplingCycle() { return cycle; }
int samplingMode() { return mode; }
void reset() {
    down = wentDown = wentUp = 0;
    tick = kStartTick;
    cycle = mode = -1;
}

} // namespace fake

int sceCtrlSetSamplingCycle(int c) {
    cycle = c;
    return 0;
}
int sceCtrlSetSamplingMode(int m) {
    mode = m;
    return 0;
}
int sceCtrlReadLatch(SceCtrlLatch* latch) {
    *latch = {wentDown, wentUp, down, ~down};
    // Reading clears the edges, so each is reported once.
    wentDown = wentUp = 0;
    return 1;
}
int sceRtcGetCurrentTick(u64* t) {
    *t = tick;
    return 0;
}
int sceRtcTickAddMicroseconds(u64* destination, const u64* source, u64 micros) {
    *destination = *source + micros;
    return 0;
}
