// The display: shows the frame buffer set by sceDisplaySetFrameBuf at every vertical blank.
#include "pspdisplay.h"

#include "../internal.h"
#include "device/backend.h"
#include "device/host_api.h"
#include "pspge.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<void*> frameTop{nullptr};
std::atomic<uint64_t> vcount{0};

bool insideVram(const void* p) {
    auto base = reinterpret_cast<uintptr_t>(sceGeEdramGetAddr());
    auto a = reinterpret_cast<uintptr_t>(p);
    const uintptr_t frameBytes = uintptr_t{device::kFrameStride} * device::kScreenHeight * 4;
    return a >= base && a + frameBytes <= base + sceGeEdramGetSize();
}
} // namespace

int sceDisplaySetFrameBuf(void* topaddr, int bufferwidth, int pixelformat, int /*sync*/) {
    // Only what the game's frames use is shown: 32-bit pixels, 512 a row, inside video memory.
    if (topaddr && (bufferwidth != device::kFrameStride || pixelformat != PSP_DISPLAY_PIXEL_FORMAT_8888 ||
                    !insideVram(topaddr)))
        return -1;
    frameTop.store(topaddr);
    return 0;
}

int sceDisplayGetFrameBuf(void** topaddr, int* bufferwidth, int* pixelformat, int /*sync*/) {
    if (topaddr) *topaddr = frameTop.load();
    if (bufferwidth) *bufferwidth = device::kFrameStride;
    if (pixelformat) *pixelformat = PSP_DISPLAY_PIXEL_FORMAT_8888;
    return 0;
}

int sceDisplayWaitVblankStart(void) {
    if (device::Backend* b = device::backend()) b->vblank(static_cast<const uint32_t*>(frameTop.load()));
    vcount.fetch_add(1);
    device::internal::sampleController();
    return 0;
}

int sceDisplayWaitVblankStartCB(void) { return sceDisplayWaitVblankStart(); }
int sceDisplayGetVcount(void) { return static_cast<int>(vcount.load()); }

namespace device {
uint64_t vblankCount() { return vcount.load(); }
} // namespace device
