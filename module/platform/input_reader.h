// Turns the controller's latch into at most one key event per read: a press, a repeat while the buttons stay down,
// or a release that tells a short press from a long one. Time comes from the real-time clock, in microseconds.
#pragma once
#include "platform/input_event.h"

#include <pspctrl.h>
#include <psptypes.h>

// The hold switch and HOME are the console's, not the game's: neither ever counts as a button held down.
inline ButtonMask gameButtons(unsigned int buttons) { return buttons & ~u32(PSP_CTRL_HOLD | PSP_CTRL_HOME); }

class InputReader {
public:
    InputReader();
    ~InputReader() = default;
    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    // Takes effect at the next press or repeat; a repeat already scheduled keeps its time.
    void setRepeatDelay(int milliseconds);
    // True when an event was produced and written to event; otherwise event is left as it was.
    bool read(InputEvent& event);
    // The buttons down at the last read; the hold switch and HOME never count.
    ButtonMask buttonsDown() const;

private:
    void startPress();

    SceCtrlLatch latch;
    ButtonMask held;      // the buttons down when the current press began; every event reports them
    u64 now;              // tick of the last press or repeat
    u64 next;             // tick at or after which the next repeat is due
    u32 repeatCount;      // repeats since the current press began
    u32 repeatInterval;   // microseconds
};
