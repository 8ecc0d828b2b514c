// The controller: sampled once per vertical blank from the backend's pad. The latch collects the buttons that went
// down and up between two reads, as the console's does.
#include "pspctrl.h"

#include "../internal.h"
#include "device/backend.h"
#include "psprtc.h"

#include <mutex>

namespace {

// All controller state sits behind one mutex: sampleController writes it at each vertical blank,
// and the sce calls read it from the game's threads. The latch starts with no make or break and
// every button counted as released.
struct ControllerState {
    std::mutex mutex;
    int cycle = 0;
    int mode = PSP_CTRL_MODE_DIGITAL;
    SceCtrlData latest{};
    unsigned int previousButtons = 0;
    SceCtrlLatch latch{0, 0, 0, ~0u};
    // Counts the samples taken since the last sceCtrlReadLatch; both latch calls return it.
    int samplesSinceRead = 0;
};

ControllerState& state() {
    static ControllerState s;
    return s;
}

// No buttons and the stick centred at 128, 128. It stands in for the stick in digital mode and for
// a read made before the first sample.
SceCtrlData restingSample() {
    SceCtrlData d{};
    d.Lx = 128;
    d.Ly = 128;
    return d;
}

} // namespace

namespace device::internal {

// Takes the pad before locking; with no backend it is an empty PadState. In digital mode the stick
// stays centred whatever the pad reports.
void sampleController() {
    Backend* b = backend();
    const PadState pad = b ? b->pad() : PadState{};
    u64 tick = 0;
    sceRtcGetCurrentTick(&tick);

    ControllerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    SceCtrlData sample = restingSample();
    sample.TimeStamp = static_cast<unsigned int>(tick);
    sample.Buttons = pad.buttons;
    if (s.mode == PSP_CTRL_MODE_ANALOG) {
        sample.Lx = pad.x;
        sample.Ly = pad.y;
    }
    s.latest = sample;
    // Make and break accumulate until sceCtrlReadLatch clears them, so a press and release between
    // two reads shows in both. With previous 0 and pad 0x1, then previous 0x1 and pad 0, bit 0 is
    // set in uiMake and in uiBreak.
    s.latch.uiMake |= pad.buttons & ~s.previousButtons;
    s.latch.uiBreak |= s.previousButtons & ~pad.buttons;
    // Press and release describe only the newest sample, not the span since the last read.
    s.latch.uiPress = pad.buttons;
    s.latch.uiRelease = ~pad.buttons;
    s.previousButtons = pad.buttons;
    ++s.samplesSinceRead;
}

} // namespace device::internal

int sceCtrlSetSamplingCycle(int cycle) {
    std::lock_guard<std::mutex> lock(state().mutex);
    const int previous = state().cycle;
    state().cycle = cycle; // sampling always follows the vertical blank on the desktop
    return previous;
}

int sceCtrlGetSamplingCycle(int* pcycle) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (pcycle) *pcycle = state().cycle;
    return 0;
}

int sceCtrlSetSamplingMode(int mode) {
    std::lock_guard<std::mutex> lock(state().mutex);
    const int previous = state().mode;
    // Any mode other than analog is stored as digital; the mode before the call is returned.
    state().mode = mode == PSP_CTRL_MODE_ANALOG ? PSP_CTRL_MODE_ANALOG : PSP_CTRL_MODE_DIGITAL;
    return previous;
}

int sceCtrlGetSamplingMode(int* pmode) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (pmode) *pmode = state().mode;
    return 0;
}

// The desktop keeps only the newest sample; reading never blocks.
int sceCtrlPeekBufferPositive(SceCtrlData* pad_data, int count) {
    if (!pad_data || count < 1) return 0;
    std::lock_guard<std::mutex> lock(state().mutex);
    // Before any sample exists (no count and a zero timestamp), the resting sample is given
    // instead of the zeroed one, so the stick reads centred. Only one sample is ever written,
    // whatever count is.
    pad_data[0] = state().samplesSinceRead || state().latest.TimeStamp ? state().latest : restingSample();
    return 1;
}

int sceCtrlReadBufferPositive(SceCtrlData* pad_data, int count) { return sceCtrlPeekBufferPositive(pad_data, count); }

int sceCtrlPeekLatch(SceCtrlLatch* latch_data) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (latch_data) *latch_data = state().latch;
    // Peek leaves make, break and the count as they are; only sceCtrlReadLatch resets them.
    return state().samplesSinceRead;
}

int sceCtrlReadLatch(SceCtrlLatch* latch_data) {
    ControllerState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (latch_data) *latch_data = s.latch;
    const int samples = s.samplesSinceRead;
    s.latch.uiMake = 0;
    s.latch.uiBreak = 0;
    s.samplesSinceRead = 0;
    return samples;
}
