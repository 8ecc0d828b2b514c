// The module's identity record and its export and import tables, as the loader reads them.
#include "plugin/host_link.h"
#include "plugin/module_entry.h"

#include "device/nid.h"
#include "pspmoduleinfo.h"

// Null until the loader fills them through importTables, so none may be called before the module
// starts.
HostLogFunction hostLog = nullptr;
HostVersionFunction hostVersion = nullptr;
HostGameFunction hostEnterGame = nullptr;
HostGameFunction hostLeaveGame = nullptr;

namespace {

constexpr u32 kModuleStartGameNid = 0xD32BD20E;
// Each export number is checked at compile time against device::sha1Prefix of its name, so a
// mistyped constant stops the build.
static_assert(device::sha1Prefix("module_start") == PSP_NID_MODULE_START);
static_assert(device::sha1Prefix("module_stop") == PSP_NID_MODULE_STOP);
static_assert(device::sha1Prefix("module_info") == PSP_NID_MODULE_INFO);
static_assert(device::sha1Prefix("ModuleStartGAME") == kModuleStartGameNid);

// Exports: functions first, then variables.
const u32 systemNids[] = {PSP_NID_MODULE_START, PSP_NID_MODULE_STOP, PSP_NID_MODULE_INFO};
void* const systemValues[] = {reinterpret_cast<void*>(&module_start), reinterpret_cast<void*>(&module_stop),
                              const_cast<SceModuleInfo*>(&module_info)};
const u32 gameNids[] = {kModuleStartGameNid};
void* const gameValues[] = {reinterpret_cast<void*>(&ModuleStartGAME)};

// The two counts after the attribute match the value arrays: two functions then the one variable
// for the system table, one function for the game's table.
const SceLibraryEntryTable exportTables[] = {
    {nullptr, 0, PSP_LIB_SYSTEM_EXPORT, 2, 1, systemNids, systemValues},
    {"Sonavera_GAME", 0, PSP_LIB_AUTO_EXPORT, 1, 0, gameNids, gameValues},
};

// Imports from the media player: only the four functions the game calls are linked.
const u32 hostNids[] = {device::sha1Prefix("hostLog"), device::sha1Prefix("hostVersion"),
                        device::sha1Prefix("hostEnterGame"), device::sha1Prefix("hostLeaveGame")};
// The slots must stay in the same order as hostNids, since each address lands in the pointer at
// the matching position.
void** const hostSlots[] = {reinterpret_cast<void**>(&hostLog), reinterpret_cast<void**>(&hostVersion),
                            reinterpret_cast<void**>(&hostEnterGame), reinterpret_cast<void**>(&hostLeaveGame)};

const SceLibraryStubTable importTables[] = {
    {"SonaveraExports", 0, 0x0009, 4, hostNids, hostSlots},
};

} // namespace

// The end pointers must follow the array sizes: two export tables and one import table.
extern "C" __attribute__((visibility("default"))) const SceModuleInfo module_info = {
    PSP_MODULE_USER,      {1, 1},          "Kokmelo", nullptr,
    exportTables,         exportTables + 2, importTables, importTables + 1,
};
