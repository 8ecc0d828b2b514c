// The display: 480 x 272 pixels shown from a frame buffer in video memory, refreshed 60 times a second.
#pragma once
#include "psptypes.h"

enum PspDisplayPixelFormats {
    PSP_DISPLAY_PIXEL_FORMAT_565 = 0,
    PSP_DISPLAY_PIXEL_FORMAT_5551 = 1,
    PSP_DISPLAY_PIXEL_FORMAT_4444 = 2,
    PSP_DISPLAY_PIXEL_FORMAT_8888 = 3,
};

enum PspDisplaySetBufSync {
    PSP_DISPLAY_SETBUF_IMMEDIATE = 0,
    PSP_DISPLAY_SETBUF_NEXTFRAME = 1,
};

// Shows the frame at topaddr (NULL: the screen goes black) from the next vertical blank on.
int sceDisplaySetFrameBuf(void* topaddr, int bufferwidth, int pixelformat, int sync);
int sceDisplayGetFrameBuf(void** topaddr, int* bufferwidth, int* pixelformat, int sync);
// Waits for the start of the next vertical blank: a frame is shown and 1/60 s passes.
int sceDisplayWaitVblankStart(void);
int sceDisplayWaitVblankStartCB(void);
int sceDisplayGetVcount(void);
