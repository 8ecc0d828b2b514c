// The controller: buttons and the analogue stick, sampled once per vertical blank.
#pragma once
#include "psptypes.h"

enum PspCtrlButtons : unsigned int {
    PSP_CTRL_SELECT = 0x000001,
    PSP_CTRL_START = 0x000008,
    PSP_CTRL_UP = 0x000010,
    PSP_CTRL_RIGHT = 0x000020,
    PSP_CTRL_DOWN = 0x000040,
    PSP_CTRL_LEFT = 0x000080,
    PSP_CTRL_LTRIGGER = 0x000100,
    PSP_CTRL_RTRIGGER = 0x000200,
    PSP_CTRL_TRIANGLE = 0x001000,
    PSP_CTRL_CIRCLE = 0x002000,
    PSP_CTRL_CROSS = 0x004000,
    PSP_CTRL_SQUARE = 0x008000,
    PSP_CTRL_HOME = 0x010000,
    PSP_CTRL_HOLD = 0x020000,
};

enum PspCtrlMode {
    PSP_CTRL_MODE_DIGITAL = 0,
    PSP_CTRL_MODE_ANALOG = 1,
};

struct SceCtrlData {
    unsigned int TimeStamp; // microseconds, low 32 bits of the clock
    unsigned int Buttons;
    unsigned char Lx; // 0 left .. 255 right, 128 at rest
    unsigned char Ly; // 0 up .. 255 down, 128 at rest
    unsigned char Rsrv[6];
};

// Button changes since the previous read of the latch.
struct SceCtrlLatch {
    unsigned int uiMake;    // went down
    unsigned int uiBreak;   // went up
    unsigned int uiPress;   // down now
    unsigned int uiRelease; // up now
};

int sceCtrlSetSamplingCycle(int cycle);
int sceCtrlGetSamplingCycle(int* pcycle);
int sceCtrlSetSamplingMode(int mode);
int sceCtrlGetSamplingMode(int* pmode);
// Fill up to count samples, oldest first, and return how many; only the newest sample is kept on the desktop.
int sceCtrlReadBufferPositive(SceCtrlData* pad_data, int count);
int sceCtrlPeekBufferPositive(SceCtrlData* pad_data, int count);
// Returns the number of samples taken since the previous read and resets the latch.
int sceCtrlReadLatch(SceCtrlLatch* latch_data);
int sceCtrlPeekLatch(SceCtrlLatch* latch_data);
