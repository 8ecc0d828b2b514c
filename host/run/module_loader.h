// Loads a module file as the console's loader would: checks its identity record, links its imports from the host's
// export library, and finds its entry points by NID in its export tables.
#pragma once
#include "pspmoduleinfo.h"

#include <cstdint>
#include <map>
#include <string>

struct LoadedModule {
    void* handle = nullptr;
    const SceModuleInfo* info = nullptr;
    SceModuleEntry start = nullptr;
    SceModuleEntry stop = nullptr;
    int (*startGame)() = nullptr;
};

// The host functions offered to modules, by NID.
using HostExports = std::map<uint32_t, void*>;

// Loads and links the module. On failure returns false with a message naming the problem.
bool loadModule(const std::string& path, const HostExports& exports, LoadedModule& module, std::string& error);
// Forgets the module once it has stopped.
void unloadModule(LoadedModule& module);
