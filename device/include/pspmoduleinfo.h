// The module's identity record and its export and import tables, as the loader reads them.
#pragma once
#include "psptypes.h"

// An export library: its entries are functions first, then variables; nids[i] names values[i].
struct SceLibraryEntryTable {
    const char* libname; // NULL for the unnamed system library
    u16 version;
    u16 attribute;
    u16 funcCount;
    u16 varCount;
    const u32* nids;
    void* const* values;
};

// An import library: the loader writes the host's function for nids[i] into *slots[i].
struct SceLibraryStubTable {
    const char* libname;
    u16 version;
    u16 attribute;
    u16 funcCount;
    const u32* nids;
    void** const* slots;
};

// The identity record exported as `module_info`.
struct SceModuleInfo {
    u16 modattribute;
    u8 modversion[2]; // minor, major
    char modname[28];
    void* gp_value;
    const SceLibraryEntryTable* ent_top;
    const SceLibraryEntryTable* ent_end;
    const SceLibraryStubTable* stub_top;
    const SceLibraryStubTable* stub_end;
};

#define PSP_MODULE_USER 0x0000
#define PSP_LIB_AUTO_EXPORT 0x0001
#define PSP_LIB_SYSTEM_EXPORT 0x8000

// NIDs of the system library's entries.
#define PSP_NID_MODULE_START 0xD632ACDBu
#define PSP_NID_MODULE_STOP 0xCEE8593Cu
#define PSP_NID_MODULE_INFO 0xF01D73A7u

typedef int (*SceModuleEntry)(SceSize args, const void* argp);
