// The web program run by node on the real files against the native program: each screen reached and played by the
// benchmarks' input scripts (bench/input_scripts.sh), from the same start tick, must give the same screenshots and
// the same audio capture, byte for byte. A frame that differs is named with how many of its pixels differ.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStartTick = "63902822400000000";

struct Screen {
    const char* name;
    const char* script; // bash that prints the script, with bench/input_scripts.sh's functions
    int frames;         // how long the run lasts
    std::vector<int> shots;
};

// The intro's letters coming and settled, the 3D menu turning, both games from their start to well into play, and
// EXIT, where the module stops and its threads end (a thread's end unwinds its stack, which the web build must
// catch) well before the frame limit.
const Screen kScreens[] = {
    {"intro", "intro", 900, {60, 200, 400, 650, 900}},
    {"menu", "menu", 700, {40, 150, 300, 500, 700}},
    {"classic", "classic", 1500, {60, 300, 600, 900, 1200, 1500}},
    {"color", "color", 1500, {60, 300, 600, 900, 1200, 1500}},
    {"exit", "at=5; taps START DOWN DOWN DOWN DOWN DOWN DOWN CROSS", 1000, {30}},
};

// gtest names a screen by its name, not by its bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

std::string webProgram() {
    const char* build = std::getenv("KOKMELO_WEB_BUILD");
    return build ? std::string(build) + "/kokmelo_node.js" : "";
}

// The script, printed by bash in the folder given.
std::string inputScript(const Screen& screen, const std::string& folder) {
    const std::string bench = std::string(std::getenv("KOKMELO_SOURCE")) + "/bench/input_scripts.sh";
    const KokmeloRun run = runProgram(
        {"bash", "-c", "source '" + bench + "' && frames=" + std::to_string(screen.frames) + " && " + screen.script},
        folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// One run on a fresh copy of the staged folder; the screenshots and the capture are left in it.
KokmeloRun runOn(const StagedFolder& stage, const std::vector<std::string>& program, const Screen& screen,
                 const std::string& script) {
    std::vector<std::string> command = program;
    command.insert(command.end(), {"--headless", "--module", stage.modulePath(), "--start-tick", kStartTick,
                                   "--input", stage.write("script.txt", script), "--frames",
                                   std::to_string(screen.frames), "--audio-capture", stage.file("audio.wav")});
    for (int shot : screen.shots) {
        const std::string name = std::to_string(shot);
        command.insert(command.end(), {"--screenshot", name + ":" + stage.file(name + ".png")});
    }
    return runProgram(command, stage.path(), {}, 300);
}

// Equal bytes, or how the pictures differ: the count of differing pixels and the first of them.
::testing::AssertionResult sameFrame(const std::string& web, const std::string& native, int frame) {
    if (readBytes(web) == readBytes(native)) return ::testing::AssertionSuccess();
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<uint8_t> a, b;
    if (!readPngRgb(web, w1, h1, a) || !readPngRgb(native, w2, h2, b) || w1 != w2 || h1 != h2)
        return ::testing::AssertionFailure() << "frame " << frame << ": the web program's picture cannot be compared";
    int differing = 0, first = -1;
    for (int p = 0; p < w1 * h1; ++p)
        if (a[3 * p] != b[3 * p] || a[3 * p + 1] != b[3 * p + 1] || a[3 * p + 2] != b[3 * p + 2])
            if (differing++ == 0) first = p;
    if (differing == 0) return ::testing::AssertionFailure() << "frame " << frame << ": same pixels, other bytes";
    return ::testing::AssertionFailure() << "frame " << frame << ": " << differing << " pixels differ, the first at ("
                                         << first % w1 << ", " << first / w1 << ")";
}

class WebMatchesNative : public ::testing::TestWithParam<Screen> {};

TEST_P(WebMatchesNative, SameScreenshotsAndSound) {
    const std::string web = webProgram();
    if (web.empty() || !fs::is_regular_file(web)) {
        // scripts/test makes the web build first and wants these tests run, not skipped.
        if (std::getenv("KOKMELO_WEB_REQUIRED")) FAIL() << "no web build at " << web;
        GTEST_SKIP() << "no web build at " << web << ": scripts/web makes one";
    }
    const Screen& screen = GetParam();
    StagedFolder nativeStage, webStage;
    const std::string script = inputScript(screen, nativeStage.path());
    const KokmeloRun native =
        runOn(nativeStage, {std::string(std::getenv("KOKMELO_BUILD")) + "/kokmelo"}, screen, script);
    ASSERT_EQ(native.status, 0) << native.err;
    const KokmeloRun webRun = runOn(webStage, {"node", "--no-experimental-fetch", web}, screen, script);
    ASSERT_EQ(webRun.status, 0) << webRun.err;

    EXPECT_EQ(webRun.out, native.out) << "the game's own lines differ";
    const std::string sound = readBytes(webStage.file("audio.wav"));
    EXPECT_FALSE(sound.empty());
    EXPECT_TRUE(sound == readBytes(nativeStage.file("audio.wav")))
        << "the audio captures differ (" << sound.size() << " bytes from the web program)";
    for (int shot : screen.shots) {
        const std::string name = std::to_string(shot) + ".png";
        EXPECT_TRUE(sameFrame(webStage.file(name), nativeStage.file(name), shot)) << screen.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WebMatchesNative, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.name); });

} // namespace
