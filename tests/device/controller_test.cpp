/*
 * Drives the controller calls through a scripted backend, whose vertical blanks advance a
 * microsecond clock and whose pad returns a state the test sets, then checks what the latch and
 * buffer reads report between vertical blanks.
 */
#include "device/backend.h"
#include "pspctrl.h"
#include "pspdisplay.h"

#include <gtest/gtest.h>

namespace {

class ScriptedPad : public device::Backend {
public:
    device::PadState next;
    uint64_t ticks = 1000;
    // Each vertical blank moves the clock by 16667 microseconds, about one frame at 60 Hz; the
    // sample's timestamp is later checked against this count.
    void vblank(const uint32_t*) override { ticks += 16667; }
    device::PadState pad() override { return next; }
    uint64_t clockMicros() override { return ticks; }
    bool realTime() const override { return false; }
    bool audioSubmit(const int16_t*, int) override { return false; }
};

TEST(Controller, LatchCollectsChangesBetweenReads) {
    ScriptedPad pad;
    device::setBackend(&pad);
    sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG);
    SceCtrlLatch latch;
    sceCtrlReadLatch(&latch);

    pad.next.buttons = PSP_CTRL_CROSS;
    sceDisplayWaitVblankStart();
    pad.next.buttons = 0;
    sceDisplayWaitVblankStart(); // a tap between two reads: down and up in one latch
    // Two vertical blanks since the last read give 2; the press and the release both land in
    // uiMake and uiBreak, while uiPress, the state held now, is empty.
    EXPECT_EQ(sceCtrlReadLatch(&latch), 2);
    EXPECT_EQ(latch.uiMake, PSP_CTRL_CROSS);
    EXPECT_EQ(latch.uiBreak, PSP_CTRL_CROSS);
    EXPECT_EQ(latch.uiPress, 0u);

    pad.next = {PSP_CTRL_START | PSP_CTRL_LEFT, 0, 255};
    sceDisplayWaitVblankStart();
    sceDisplayWaitVblankStart();
    EXPECT_EQ(sceCtrlReadLatch(&latch), 2);
    EXPECT_EQ(latch.uiMake, PSP_CTRL_START | PSP_CTRL_LEFT);
    EXPECT_EQ(latch.uiBreak, 0u);
    EXPECT_EQ(latch.uiPress, PSP_CTRL_START | PSP_CTRL_LEFT);
    // uiRelease holds every bit not currently pressed, the complement of uiPress.
    EXPECT_EQ(latch.uiRelease, ~(PSP_CTRL_START | PSP_CTRL_LEFT));
    EXPECT_EQ(sceCtrlReadLatch(&latch), 0);
    EXPECT_EQ(latch.uiMake, 0u);

    SceCtrlData sample;
    ASSERT_EQ(sceCtrlReadBufferPositive(&sample, 1), 1);
    EXPECT_EQ(sample.Buttons, PSP_CTRL_START | PSP_CTRL_LEFT);
    EXPECT_EQ(sample.Lx, 0);
    EXPECT_EQ(sample.Ly, 255);
    EXPECT_EQ(sample.TimeStamp, static_cast<unsigned int>(pad.ticks));

    sceCtrlSetSamplingMode(PSP_CTRL_MODE_DIGITAL); // the stick reads as at rest
    sceDisplayWaitVblankStart();
    sceCtrlReadBufferPositive(&sample, 1);
    EXPECT_EQ(sample.Lx, 128);
    device::setBackend(nullptr);
}

} // namespace
