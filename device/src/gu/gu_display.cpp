// Draw, display and depth buffers, buffer swaps and the display switch.
#include "../ge/diagnostics.h"
#include "gu_library.h"
#include "pspdisplay.h"
#include "pspge.h"
#include "pspgu.h"

#include <utility>

namespace gu {

// While the display is off, a null top goes to sceDisplaySetFrameBuf, so nothing is shown.
// Otherwise the top is the VRAM base plus dispOffset. The format passed is drawPsm, because the
// display buffer is one that sceGuSwapBuffers trades with the draw buffer. A refusal is reported
// under one fixed key, so a display that refuses every frame gives one message.
void showDisplayBuffer() {
    Library& l = lib();
    void* top = l.displayOn ? static_cast<uint8_t*>(sceGeEdramGetAddr()) + l.dispOffset : nullptr;
    if (sceDisplaySetFrameBuf(top, l.dispWidth, l.drawPsm, PSP_DISPLAY_SETBUF_NEXTFRAME) < 0)
        ge::reportOnce("display-buffer", "GU",
                       "the display refused the buffer at VRAM offset 0x%x (width %d, format %d): nothing shown",
                       l.dispOffset, l.dispWidth, l.drawPsm);
}

} // namespace gu

using namespace gu;

void sceGuDrawBuffer(int psm, void* fbp, int fbw) {
    Library& l = lib();
    l.drawPsm = psm;
    // vramOffsetOf takes either an offset cast to a pointer or an absolute VRAM address. This kept
    // offset is what sceGuSwapBuffers later exchanges with dispOffset.
    l.drawOffset = vramOffsetOf(fbp);
    l.drawWidth = fbw;
    setRegs({{ge::RegDrawPsm, uint32_t(psm)}, {ge::RegDrawOffset, l.drawOffset}, {ge::RegDrawWidth, uint32_t(fbw)}},
            "sceGuDrawBuffer");
}

void sceGuDispBuffer(int width, int height, void* dispbp, int dispbw) {
    Library& l = lib();
    l.screenWidth = width;
    l.screenHeight = height;
    // No register carries the display offset: only the library keeps it, and it hands it to the
    // display.
    l.dispOffset = vramOffsetOf(dispbp);
    l.dispWidth = dispbw;
    setRegs({{ge::RegScreenWidth, uint32_t(width)}, {ge::RegScreenHeight, uint32_t(height)}}, "sceGuDispBuffer");
    // While the display is off nothing is sent now; a later sceGuDisplay(GU_TRUE) shows this
    // buffer.
    if (l.displayOn) showDisplayBuffer();
}

void sceGuDepthBuffer(void* zbp, int zbw) {
    Library& l = lib();
    l.depthOffset = vramOffsetOf(zbp);
    l.depthWidth = zbw;
    setRegs({{ge::RegDepthOffset, l.depthOffset}, {ge::RegDepthWidth, uint32_t(zbw)}}, "sceGuDepthBuffer");
}

void* sceGuSwapBuffers(void) {
    Library& l = lib();
    // The buffer just drawn becomes the one shown, and the old display buffer becomes the next
    // target. With draw 0 and display 0x88000, the swap gives draw 0x88000 and display 0.
    std::swap(l.drawOffset, l.dispOffset);
    if (l.displayOn) showDisplayBuffer();
    // With no open list there is nowhere to record the register. A later direct sceGuStart sends
    // drawOffset from the library state anyway.
    if (l.list.open)
        setRegs({{ge::RegDrawOffset, l.drawOffset}}, "sceGuSwapBuffers");
    // The new draw buffer is returned as a VRAM offset, not as an absolute address.
    return reinterpret_cast<void*>(uintptr_t(l.drawOffset));
}

int sceGuDisplay(int state) {
    Library& l = lib();
    l.displayOn = state != GU_FALSE;
    // This is called when turning the display off too, so the display is given null and stops
    // showing the old buffer.
    showDisplayBuffer();
    return state;
}
