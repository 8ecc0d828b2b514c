/*
 * Logs free memory and the host's version to the host, warns on a mismatch, then parks on a
 * semaphore that module_stop deletes; main returns only after that deletion.
 */
#include "plugin/framework_main.h"

#include "plugin/host_link.h"

#include "pspkernel.h"

#include <cstring>

namespace plugin {

namespace {
constexpr const char* kSourceFile = "../../Plugins/Common";
constexpr const char* kPluginName = "Kokmelo";
} // namespace

// Stays -1 until main creates the semaphore.
SceUID frameworkSema = -1;

int main(int /*argc*/, char** /*argv*/) {
    // The shifts round down: 3,000,000 bytes logs as 2929 KB and 2 MB.
    const int size = static_cast<int>(sceKernelTotalFreeMemSize());
    hostLog(kSourceFile, __LINE__, kHostLogInfo, "main('%s'): Available memory: %dbytes (%dKB or %dMB)", kPluginName,
            size, size >> 10, size >> 20);
    hostLog(kSourceFile, __LINE__, kHostLogInfo, "main: Plugin '%s' Compiled against version Sonavera Version %s",
            kPluginName, kBuiltForHostVersion);
    // Only an exact string match counts; a mismatch is logged as a warning and start-up goes on.
    if (std::strcmp(hostVersion(), kBuiltForHostVersion) != 0)
        hostLog(kSourceFile, __LINE__, kHostLogWarning,
                "**WARNING**: Plugin '%s' compiled against Sonavera Version '%s', but this is Sonavera Version '%s'",
                kPluginName, kBuiltForHostVersion, hostVersion());

    // Nothing signals this semaphore: the wait ends when module_stop deletes it.
    frameworkSema = sceKernelCreateSema(kPluginName, 0, 0, 1, nullptr);
    sceKernelWaitSema(frameworkSema, 1, nullptr);

    hostLog(kSourceFile, __LINE__, kHostLogInfo, "main('%s'): Unblocked; exiting.", kPluginName);
    return 0;
}

} // namespace plugin
