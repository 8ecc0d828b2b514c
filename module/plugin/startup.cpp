// The standard start-up of a user module: the loader calls module_start, which runs the plug-in framework's main
// on the thread "user_main" with the argument block split into argv and the module's folder as current directory.
#include "plugin/argument_block.h"
#include "plugin/framework_main.h"
#include "plugin/module_entry.h"
#include "plugin/module_folder.h"

#include "pspkernel.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kUserMainPriority = 32;
constexpr int kUserMainStackSize = 256 * 1024;

// Makes the folder of argv[0] the current directory, as the C library's start-up does. A path without a folder
// names a module in the current directory. False when the folder does not fit the buffer or cannot be entered.
bool enterModuleFolder(const char* modulePath) {
    if (!std::strchr(modulePath, '/')) return true;
    char folder[1024];
    directoryOf(modulePath, folder, sizeof folder);
    if (folder[0] == '\0') {
        std::printf("The module's folder does not fit its 1024-byte buffer\n");
        return false;
    }
    if (chdir(folder) != 0) {
        std::printf("Could not enter the module folder %s\n", folder);
        return false;
    }
    return true;
}

int userMain(SceSize args, void* argp) {
    char* argv[kMaxArguments + 1];
    const int argc = splitArgumentBlock(args, argp, argv);
    if (argc > 0) setModuleFolderLost(!enterModuleFolder(argv[0]));
    const int status = plugin::main(argc, argv);
    std::fflush(stdout);
    // Exit: the module stops and unloads itself; this thread ends here.
    sceKernelSelfStopUnloadModule(1, 0, nullptr);
    return status;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int module_start(SceSize args, const void* argp) {
    const SceUID thread = sceKernelCreateThread("user_main", userMain, kUserMainPriority, kUserMainStackSize, 0, nullptr);
    sceKernelStartThread(thread, args, const_cast<void*>(argp));
    return 0;
}
