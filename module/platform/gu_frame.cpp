/*
 * Each beginFrame opens a list that a later presentFrame on the same frame closes, with the
 * drawing between them.
 */
#include "platform/gu_frame.h"

#include "pspdisplay.h"
#include "pspgu.h"

void beginFrame(void* list, unsigned int clearColour) {
    sceGuStart(GU_DIRECT, list);
    sceGuClearColor(clearColour);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
}

void* presentFrame() {
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    // Swapping only after the sync shows a finished buffer.
    void* drawBuffer = sceGuSwapBuffers();
    sceDisplayWaitVblankStart();
    return drawBuffer;
}
