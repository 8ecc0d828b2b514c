#include "run/session.h"

#include "run/host_services.h"
#include "run/module_loader.h"

#include "device/host_api.h"
#include "pspthreadman.h"

#include <vector>

namespace {
constexpr uint32_t kSettleMicros = 5000000;
constexpr uint32_t kStopMicros = 10000000;
} // namespace

int runModuleSession(const std::string& modulePath, std::string& error, const std::function<void()>& gameLeft) {
    LoadedModule module;
    if (!loadModule(modulePath, hostServices::exports(), module, error)) return 2;

    // The loader hands the module its own path as the argument block.
    std::vector<char> argumentBlock(modulePath.begin(), modulePath.end());
    argumentBlock.push_back('\0');
    module.start(static_cast<SceSize>(argumentBlock.size()), argumentBlock.data());

    // Let the module's start thread settle (it logs, then blocks) before the game starts beside it.
    device::waitThreadsQuiet(kSettleMicros);
    module.startGame();

    hostServices::waitGameLeft(0);
    if (gameLeft) gameLeft();
    SceUInt timeout = kStopMicros;
    if (const int thread = hostServices::gameThreadId(); thread > 0) sceKernelWaitThreadEnd(thread, &timeout);

    module.stop(0, nullptr);
    if (!device::waitModuleUnloaded(kStopMicros)) {
        error = "the module did not unload itself after module_stop";
        return 1;
    }
    unloadModule(module);
    return 0;
}
