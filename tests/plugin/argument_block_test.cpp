/*
 * Tests splitArgumentBlock, which splits a size-bounded block of NUL-ended strings into argv,
 * keeps no more than a fixed count and null-terminates the array. It also tests directoryOf, which
 * keeps a path up to its last slash or yields an empty string.
 */
#include "plugin/argument_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string blockOf(int count) {
    std::string block;
    // Each string ends with its own NUL, so blockOf(2) is the ten bytes arg0, NUL, arg1, NUL.
    for (int i = 0; i < count; ++i) block += "arg" + std::to_string(i) + '\0';
    return block;
}

TEST(ArgumentBlock, SplitsAtMostNineteenStrings) {
    struct Case {
        int strings;
        int argc;
    } cases[] = {{0, 0}, {1, 1}, {19, 19}, {25, 19}};
    for (const Case& c : cases) {
        const std::string block = blockOf(c.strings);
        char* argv[kMaxArguments + 1];
        // A non-null marker in every slot makes the argv[argc] check prove that the split writes
        // the terminating null itself.
        for (auto& p : argv) p = reinterpret_cast<char*>(1);
        const int argc = splitArgumentBlock(static_cast<SceSize>(block.size()), block.data(), argv);
        EXPECT_EQ(argc, c.argc) << c.strings << " strings";
        EXPECT_EQ(argv[argc], nullptr);
        for (int i = 0; i < argc; ++i) EXPECT_EQ(std::string(argv[i]), "arg" + std::to_string(i));
    }
}

TEST(ArgumentBlock, NeverReadsPastTheBlock) {
    const char block[] = {'a', '\0', 'b', 'c'}; // the last string has no NUL inside the block
    char* argv[kMaxArguments + 1];
    EXPECT_EQ(splitArgumentBlock(sizeof block, block, argv), 1);
    EXPECT_STREQ(argv[0], "a");
    EXPECT_EQ(splitArgumentBlock(0, nullptr, argv), 0);
    EXPECT_EQ(argv[0], nullptr);
}

TEST(ArgumentBlock, DirectoryIsThePathUpToItsLastSlash) {
    char out[64];
    directoryOf("/ms0/PSP/GAME/Kokmelo.prx", out, sizeof out);
    EXPECT_STREQ(out, "/ms0/PSP/GAME/");
    directoryOf("Kokmelo.prx", out, sizeof out);
    EXPECT_STREQ(out, "");
    directoryOf("/a/very/long/folder/name/x", out, 8); // does not fit: nothing rather than a cut path
    EXPECT_STREQ(out, "");
}

} // namespace
