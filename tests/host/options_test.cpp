/*
 * Checks parseOptions on two kinds of command line: one that uses every option, which must fill
 * each field of HostOptions, and a set of malformed ones, each of which must return no options and
 * leave a message in error. The parse helper puts a program name in front of the test's arguments,
 * so they start at index 1 of the argv that parseOptions receives.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// args is taken by value, so the program name is added to a copy and the caller's list is left
// unchanged.
std::optional<HostOptions> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "kokmelo");
    // The const_cast only matches parseOptions' char** parameter; the vector's storage lives until
    // the call returns.
    return parseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
}

TEST(Options, ReadsEveryOption) {
    std::string error;
    auto o = parse({"--headless", "--frames", "600", "--input", "s.txt", "--start-tick", "99", "--screenshot",
                    "5:a.png", "--screenshot", "7:/tmp/b:c.png", "--audio-capture", "x.wav", "--host-version",
                    "0.38.9", "--module", "m.prx", "--scale", "3", "--fullscreen", "--stats", "--verbose",
                    "--no-music"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->frames, 600u);
    EXPECT_EQ(o->inputScript, "s.txt");
    EXPECT_EQ(*o->startTick, 99u);
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[1].frame, 7u);
    // The screenshot value is split at its first colon only: in "7:/tmp/b:c.png" the frame is 7,
    // and the path keeps its later colon.
    EXPECT_EQ(o->screenshots[1].path, "/tmp/b:c.png");
    EXPECT_EQ(o->audioCapture, "x.wav");
    EXPECT_EQ(o->hostVersion, "0.38.9");
    EXPECT_EQ(o->modulePath, "m.prx");
    EXPECT_EQ(o->scale, 3);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_TRUE(o->stats);
    EXPECT_TRUE(o->verbose);
    EXPECT_TRUE(o->noMusic);
    std::string noError;
    EXPECT_FALSE(parse({"--headless"}, noError)->noMusic) << "the music plays unless asked";
}

TEST(Options, RefusesUsageErrors) {
    // Each case is refused for a missing value, a value that is not a positive number, a
    // screenshot without a FRAME: prefix, an unknown flag, or a pairing the parser rejects
    // (--memstick with --module, --headless with --record).
    const std::vector<std::vector<const char*>> cases = {
        {"--memstick", "d", "--module", "m.prx"}, {"--memstick"},
        {"--frames"}, {"--frames", "ten"}, {"--frames", "0"}, {"--screenshot", "x.png"}, {"--screenshot", "0:x.png"},
        {"--scale", "0"}, {"--bogus"}, {"--headless", "--record", "r.txt"},
    };
    for (const auto& args : cases) {
        std::string error;
        // args[0] names the failing case; every refusal must also leave a message in error.
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

} // namespace
