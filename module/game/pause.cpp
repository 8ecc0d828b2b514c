/*
 * Start is checked first, so it pauses in the very frame it arrives; while paused, Circle also
 * asks to leave.
 */
#include "game/pause.h"

#include "pspctrl.h"

PauseStep stepPause(bool& paused, ButtonMask buttons) {
    if (buttons & PSP_CTRL_START) paused = true;
    if (!paused) return {false, false};
    PauseStep step{true, false};
    if (buttons & PSP_CTRL_CROSS) paused = false;
    if (buttons & PSP_CTRL_CIRCLE) {
        paused = false;
        step.leave = true;
    }
    return step;
}
