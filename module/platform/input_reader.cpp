#include "platform/input_reader.h"

#include <psprtc.h>

namespace {

enum HoldState { Idle = 0, Held = 1 };

// One for the whole game: there is only one reader.
HoldState holdState = Idle;

// A release after this many repeats or more was a long press.
constexpr u32 kLongPressRepeats = 4;

} // namespace

InputReader::InputReader() : latch(), held(0), now(0), next(0), repeatCount(0), repeatInterval(250000) {
    sceCtrlSetSamplingCycle(0);
    // Analogue mode also makes the stick readable for the on-screen keyboard.
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
}

void InputReader::setRepeatDelay(int milliseconds) { repeatInterval = u32(milliseconds) * 1000; }

ButtonMask InputReader::buttonsDown() const { return gameButtons(latch.uiPress); }

void InputReader::startPress() {
    held = latch.uiPress;
    repeatCount = 0;
    sceRtcGetCurrentTick(&now);
    sceRtcTickAddMicroseconds(&next, &now, repeatInterval);
}

bool InputReader::read(InputEvent& event) {
    sceCtrlReadLatch(&latch);

    // A button going down and another (or the same) going up in one read counts as a press only.
    if (latch.uiMake != 0) {
        startPress();
        event = {Press, held};
        holdState = Held;
        return true;
    }
    if (latch.uiBreak != 0) {
        if (holdState != Held) return false;
        now = 0;
        next = 0;
        event = {repeatCount < kLongPressRepeats ? ShortRelease : LongRelease, held};
        holdState = Idle;
        return true;
    }
    if (buttonsDown() == 0) return false;
    if (holdState != Held) return false;
    sceRtcGetCurrentTick(&now);
    if (now < next) return false;
    ++repeatCount;
    next = now + repeatInterval;
    event = {Repeat, held};
    return true;
}
