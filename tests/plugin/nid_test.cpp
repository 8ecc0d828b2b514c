/*
 * Checks device::sha1Prefix against known SHA-1 digests, then walks module_info's export and
 * import tables to confirm that each entry sits under the sha1Prefix of its name. The helpers
 * library and exported find entries by library name and NID. The tests also compare the module's
 * name, version and table attributes with fixed values.
 */
#include "device/nid.h"
#include "plugin/module_entry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The first four bytes of well-known SHA-1 digests, read little-endian: the empty text, "abc", and a text whose
// padding spills into a second block.
TEST(Nid, MatchesSha1OfKnownTexts) {
    EXPECT_EQ(device::sha1Prefix(""), 0xEEA339DAu);   // da39a3ee...
    EXPECT_EQ(device::sha1Prefix("abc"), 0x363E99A9u); // a9993e36...
    EXPECT_EQ(device::sha1Prefix("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), 0x443E9884u);
}

// A null name selects the export table that has no libname, which holds module_start, module_stop
// and module_info.
const SceLibraryEntryTable* library(const char* name) {
    for (const SceLibraryEntryTable* t = module_info.ent_top; t < module_info.ent_end; ++t)
        if (name ? (t->libname && std::strcmp(t->libname, name) == 0) : !t->libname) return t;
    return nullptr;
}

// nids and values are parallel arrays that cover the functions and then the variables, hence the
// funcCount + varCount bound; a NID that is not found gives null.
const void* exported(const SceLibraryEntryTable* t, uint32_t nid) {
    for (int i = 0; i < t->funcCount + t->varCount; ++i)
        if (t->nids[i] == nid) return t->values[i];
    return nullptr;
}

TEST(Nid, ModuleExportsEveryEntryUnderTheNidOfItsName) {
    EXPECT_STREQ(module_info.modname, "Kokmelo");
    EXPECT_EQ(module_info.modversion[0], 1);
    EXPECT_EQ(module_info.modversion[1], 1);
    const SceLibraryEntryTable* system = library(nullptr);
    const SceLibraryEntryTable* game = library("Sonavera_GAME");
    ASSERT_TRUE(system && game);
    EXPECT_EQ(system->attribute, 0x8000);
    EXPECT_EQ(game->attribute, 0x0001);

    // Each case checks both that the NID follows from the name and that the table exports the
    // expected address under that NID.
    struct Case {
        const SceLibraryEntryTable* table;
        const char* name;
        uint32_t nid;
        const void* value;
    } cases[] = {
        {system, "module_start", 0xD632ACDB, reinterpret_cast<const void*>(&module_start)},
        {system, "module_stop", 0xCEE8593C, reinterpret_cast<const void*>(&module_stop)},
        {system, "module_info", 0xF01D73A7, &module_info},
        {game, "ModuleStartGAME", 0xD32BD20E, reinterpret_cast<const void*>(&ModuleStartGAME)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::sha1Prefix(c.name), c.nid) << c.name;
        EXPECT_EQ(exported(c.table, c.nid), c.value) << c.name;
    }
}

TEST(Nid, ModuleImportsTheFourHostFunctions) {
    ASSERT_EQ(module_info.stub_end - module_info.stub_top, 1);
    const SceLibraryStubTable& host = *module_info.stub_top;
    EXPECT_STREQ(host.libname, "SonaveraExports");
    ASSERT_EQ(host.funcCount, 4);
    const char* names[] = {"hostLog", "hostVersion", "hostEnterGame", "hostLeaveGame"};
    // Names are compared by index, so their order must match the stub table's.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host.nids[i], device::sha1Prefix(names[i])) << names[i];
}

} // namespace
