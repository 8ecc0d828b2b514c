// The host's way into the game: ModuleStartGAME starts "game_thread", which runs the whole game; module_stop
// releases the framework's main.
#include "plugin/framework_main.h"
#include "plugin/host_link.h"
#include "plugin/module_entry.h"

#include "main/game_main.h"

#include "pspkernel.h"

namespace {
constexpr SceUInt kOneSecond = 1000000;
constexpr int kGameThreadPriority = 37;
constexpr int kGameThreadStackSize = 8000;
} // namespace

int gameThreadEntry(SceSize /*args*/, void* /*argp*/) {
    hostEnterGame(kHostGameId);
    gameMain();
    return hostLeaveGame(kHostGameId);
}

extern "C" __attribute__((visibility("default"))) int ModuleStartGAME() {
    sceKernelDelayThreadCB(kOneSecond);
    const int size = static_cast<int>(sceKernelTotalFreeMemSize());
    hostLog("plugin_main", __LINE__, kHostLogInfo, "ModuleStartGAME(): Available memory: %dbytes (%dKB or %dMB)", size,
            size >> 10, size >> 20);
    const SceUID thread = sceKernelCreateThread("game_thread", gameThreadEntry, kGameThreadPriority,
                                                kGameThreadStackSize, PSP_THREAD_ATTR_USER, nullptr);
    if (thread >= 0) sceKernelStartThread(thread, 0, nullptr);
    return 0;
}

extern "C" __attribute__((visibility("default"))) int module_stop(SceSize /*args*/, const void* /*argp*/) {
    sceKernelDeleteSema(plugin::frameworkSema);
    // Gives main time to log its last line and return.
    sceKernelDelayThreadCB(kOneSecond);
    return 0;
}
