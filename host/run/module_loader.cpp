#include "run/module_loader.h"

#include <cstring>

#ifdef KOKMELO_WEB
// The web program has the module linked in (a page cannot load a module file whose own threads call into it): its
// identity record is the one the file would export, and the file's path still names the module's folder.
extern "C" const SceModuleInfo module_info;
#else
#include <dlfcn.h>
#endif

namespace {

constexpr uint32_t kModuleStartGameNid = 0xD32BD20E;

char hexDigit(uint32_t v) { return "0123456789ABCDEF"[v & 0xF]; }

std::string hexNid(uint32_t nid) {
    std::string s = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) s += hexDigit(nid >> shift);
    return s;
}

void* findExport(const SceModuleInfo& info, const char* library, uint32_t nid) {
    for (const SceLibraryEntryTable* t = info.ent_top; t < info.ent_end; ++t) {
        const bool same = library ? (t->libname && std::strcmp(t->libname, library) == 0) : t->libname == nullptr;
        if (!same) continue;
        const int entries = t->funcCount + t->varCount;
        for (int i = 0; i < entries; ++i)
            if (t->nids[i] == nid) return t->values[i];
    }
    return nullptr;
}

bool linkImports(const SceModuleInfo& info, const HostExports& exports, std::string& error) {
    for (const SceLibraryStubTable* t = info.stub_top; t < info.stub_end; ++t) {
        const std::string library = t->libname ? t->libname : "(unnamed)";
        if (library != "SonaveraExports") {
            error = "it imports the library " + library + ", which this host does not offer";
            return false;
        }
        for (int i = 0; i < t->funcCount; ++i) {
            auto found = exports.find(t->nids[i]);
            if (found == exports.end()) {
                error = "it imports " + library + " NID " + hexNid(t->nids[i]) + ", which this host does not offer";
                return false;
            }
            *t->slots[i] = found->second;
        }
    }
    return true;
}

bool checkInfo(const SceModuleInfo& info, std::string& error) {
    if (std::memchr(info.modname, '\0', sizeof info.modname) == nullptr || info.modname[0] == '\0') {
        error = "its module_info has no module name";
        return false;
    }
    if (info.modattribute != PSP_MODULE_USER) {
        error = "it is not a user-mode module";
        return false;
    }
    if (!info.ent_top || info.ent_end < info.ent_top || info.stub_end < info.stub_top) {
        error = "its module_info has broken export or import tables";
        return false;
    }
    return true;
}

// The module's handle and its identity record: the loaded file's, or (web) the one linked in.
#ifdef KOKMELO_WEB
void* openModule(const std::string&, std::string&) { return const_cast<SceModuleInfo*>(&module_info); }
const SceModuleInfo* findModuleInfo(void* handle) { return static_cast<const SceModuleInfo*>(handle); }
void closeModule(void*) {}
#else
void* openModule(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load the module file " + path + ": " + (why ? why : "unknown reason");
    }
    return handle;
}
const SceModuleInfo* findModuleInfo(void* handle) { return static_cast<const SceModuleInfo*>(dlsym(handle, "module_info")); }
void closeModule(void* handle) { dlclose(handle); }
#endif

} // namespace

bool loadModule(const std::string& path, const HostExports& exports, LoadedModule& module, std::string& error) {
    module = LoadedModule{};
    void* handle = openModule(path, error);
    if (!handle) return false;
    auto fail = [&](const std::string& why) {
        error = "the module file " + path + " cannot be used: " + why;
        closeModule(handle);
        return false;
    };
    const SceModuleInfo* info = findModuleInfo(handle);
    if (!info) return fail("it has no module_info record");
    if (!checkInfo(*info, error)) return fail(error);
    if (findExport(*info, nullptr, PSP_NID_MODULE_INFO) != info) return fail("its system library does not export module_info");
    if (!linkImports(*info, exports, error)) return fail(error);

    module.handle = handle;
    module.info = info;
    module.start = reinterpret_cast<SceModuleEntry>(findExport(*info, nullptr, PSP_NID_MODULE_START));
    module.stop = reinterpret_cast<SceModuleEntry>(findExport(*info, nullptr, PSP_NID_MODULE_STOP));
    module.startGame = reinterpret_cast<int (*)()>(findExport(*info, "Sonavera_GAME", kModuleStartGameNid));
    if (!module.start || !module.stop) return fail("it does not export module_start and module_stop");
    if (!module.startGame) return fail("it does not export ModuleStartGAME in the library Sonavera_GAME");
    return true;
}

// The module has stopped and unloaded itself as far as the console is concerned. Its code and data stay mapped until
// the process ends: a thread of the module's that was slow to leave (a sound thread past its time-out) must never find
// its code gone, and the module's exit handlers run with the process's.
void unloadModule(LoadedModule& module) { module = LoadedModule{}; }
