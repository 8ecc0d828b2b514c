// Memory queries, cache control and the module's own stop.
#include "device/host_api.h"
#include "pspmodulemgr.h"
#include "pspsysmem.h"
#include "pspthreadman.h"
#include "psputils.h"

#include "thread_registry.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// What the console's user partition would have free with the media player loaded: a fixed figure keeps the host's
// log the same on every machine.
constexpr SceSize kFreeUserMemory = 17432576;

std::mutex unloadMutex;
std::condition_variable unloadSignal;
bool unloaded = false;
} // namespace

SceSize sceKernelTotalFreeMemSize(void) { return kFreeUserMemory; }
SceSize sceKernelMaxFreeMemSize(void) { return kFreeUserMemory; }

void sceKernelDcacheWritebackAll(void) {}
void sceKernelDcacheWritebackInvalidateAll(void) {}

int sceKernelSelfStopUnloadModule(int /*unknown*/, SceSize /*argsize*/, void* /*argp*/) {
    // The calling thread ends here, as it would with its module gone.
    device::kernel::exitUnloadingModule();
    return 0;
}

void device::kernel::markModuleUnloaded() {
    {
        std::lock_guard<std::mutex> lock(unloadMutex);
        unloaded = true;
    }
    unloadSignal.notify_all();
}

namespace device {

bool waitModuleUnloaded(uint32_t timeoutMicros) {
    std::unique_lock<std::mutex> lock(unloadMutex);
    return unloadSignal.wait_for(lock, std::chrono::microseconds(timeoutMicros), [] { return unloaded; });
}

bool moduleUnloaded() {
    std::lock_guard<std::mutex> lock(unloadMutex);
    return unloaded;
}

void resetModuleState() {
    std::lock_guard<std::mutex> lock(unloadMutex);
    unloaded = false;
}

} // namespace device
