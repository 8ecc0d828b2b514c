// The host and the module file end to end, headless: what the player's log and screen show.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace {

// From the menu's first item, Down six times to EXIT, then Cross: the game ends. Taps start at the given frame.
std::string downToExitThenCross(int frame) {
    std::string script;
    for (int i = 0; i < 6; ++i, frame += 6)
        script += std::to_string(frame) + " DOWN\n" + std::to_string(frame + 3) + " -\n";
    return script + std::to_string(frame) + " CROSS\n" + std::to_string(frame + 3) + " -\n";
}

// Start ends the intro; the menu is left through EXIT.
const std::string kStartThenExit = "0 -\n5 START\n10 -\n" + downToExitThenCross(20);

// The intro's background fades from black one step a frame. The frame on show after vertical blank F is intro frame
// F - 1 (the first vertical blank belongs to the display's set-up), cleared to F - 1 in red, green and blue, each up
// to the menu's 0xB2, 0x09, 0x10. Pieces show from frame 30 on, never in the top left corner before frame 80.
std::vector<uint8_t> introCorner(int vblank) {
    const int n = vblank - 1;
    return {uint8_t(std::min(n, 0xB2)), uint8_t(std::min(n, 0x09)), uint8_t(std::min(n, 0x10))};
}

std::vector<uint8_t> cornerOf(const std::string& png) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    if (!readPngRgb(png, width, height, rgb)) return {};
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<std::string> frameworkLines(const std::string& err) { return linesWith(err, "../../Plugins/Common:"); }

TEST(HostRun, StartThenExitRunsTheGameAndStopsTheModule) {
    StagedFolder stage;
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--input", stage.write("s.txt", kStartThenExit)});
    ASSERT_EQ(run.status, 0) << run.err;

    const auto memory = linesWith(run.err, "ModuleStartGAME(): Available memory: ");
    ASSERT_EQ(memory.size(), 1u) << run.err;
    EXPECT_EQ(memory[0].rfind("50 plugin_main:", 0), 0u) << memory[0];

    const auto lines = frameworkLines(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_NE(lines[0].find("main('Kokmelo'): Available memory: 17432576bytes (17024KB or 16MB)"), std::string::npos);
    EXPECT_NE(lines[1].find("main: Plugin 'Kokmelo' Compiled against version Sonavera Version 0.38.10"),
              std::string::npos);
    EXPECT_NE(lines[2].find("main('Kokmelo'): Unblocked; exiting."), std::string::npos);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("50 ", 0), 0u) << line;
}

TEST(HostRun, AnotherHostVersionAddsTheWarningThird) {
    StagedFolder stage;
    const KokmeloRun run = runKokmelo(
        stage, {"--headless", "--host-version", "0.38.9", "--input", stage.write("s.txt", kStartThenExit)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = frameworkLines(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[2].rfind("100 ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("**WARNING**: Plugin 'Kokmelo' compiled against Sonavera Version '0.38.10', but this is "
                            "Sonavera Version '0.38.9'"),
              std::string::npos);
    EXPECT_NE(lines[3].find("Unblocked; exiting."), std::string::npos);
}

TEST(HostRun, SameScriptGivesTheSameFrames) {
    StagedFolder stage;
    const std::string script = stage.write("s.txt", kStartThenExit);
    std::string shots[2];
    for (int i = 0; i < 2; ++i) {
        const std::string intro = stage.file("intro" + std::to_string(i) + ".png");
        const std::string menu = stage.file("menu" + std::to_string(i) + ".png");
        const KokmeloRun run = runKokmelo(
            stage, {"--headless", "--input", script, "--screenshot", "4:" + intro, "--screenshot", "15:" + menu});
        ASSERT_EQ(run.status, 0) << run.err;
        shots[i] = readBytes(intro) + readBytes(menu);
        ASSERT_FALSE(readBytes(menu).empty());
    }
    EXPECT_EQ(shots[0], shots[1]);
    EXPECT_EQ(cornerOf(stage.file("intro0.png")), introCorner(4)) << "the frame on show after the 4th vertical blank";

    // The menu's own colours (clear colour on its first frame, the background picture after) are the menu tests'.
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readPngRgb(stage.file("menu0.png"), width, height, rgb));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 272);
}

TEST(HostRun, OnlyStartEndsTheIntro) {
    StagedFolder stage;
    // Every other button tapped in turn while the intro runs, then Start.
    std::string script = "0 -\n";
    int frame = 2;
    for (const char* button : {"SELECT", "UP", "RIGHT", "DOWN", "LEFT", "L", "R", "TRIANGLE", "CIRCLE", "CROSS",
                               "SQUARE", "HOME", "HOLD"}) {
        script += std::to_string(frame) + " " + button + "\n" + std::to_string(frame + 1) + " -\n";
        frame += 3;
    }
    script += "45 START\n48 -\n" + downToExitThenCross(60);
    const std::string during = stage.file("during.png"), after = stage.file("after.png");
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--input", stage.write("s.txt", script), "--screenshot",
                                              "44:" + during, "--screenshot", "55:" + after});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(cornerOf(during), introCorner(44)) << "the intro still fades";
    EXPECT_NE(cornerOf(after), introCorner(55)) << "Start ended the intro";
}

TEST(HostRun, FrameLimitEndsTheRun) {
    StagedFolder stage;
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--frames", "30", "--stats"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesWith(run.err, "stopped after 30 frames").size(), 1u) << run.err;
    // The game thread's work between the 29 pairs of vertical blanks.
    std::smatch stats;
    const std::regex line("kokmelo: stats: 29 frames timed, work per frame: median ([0-9.]+) us, 99th percentile "
                          "([0-9.]+) us, maximum ([0-9.]+) us\n");
    ASSERT_TRUE(std::regex_search(run.err, stats, line)) << run.err;
    EXPECT_GT(std::stod(stats[1]), 0.0);
    EXPECT_LE(std::stod(stats[1]), std::stod(stats[2]));
    EXPECT_LE(std::stod(stats[2]), std::stod(stats[3]));

    // A screenshot whose frame never comes is a run that did not do what it was asked.
    const KokmeloRun early = runKokmelo(stage, {"--headless", "--frames", "30", "--screenshot", "31:late.png"});
    EXPECT_EQ(early.status, 1) << early.err;
    EXPECT_EQ(linesWith(early.err, "the run ended before frame 31").size(), 1u) << early.err;
}

TEST(HostRun, UsageErrorsNameTheProblem) {
    StagedFolder stage;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--headless", "--input", stage.write("bad.txt", "0 -\n3 CROSS 1\n")}, "line 2: expected FRAME BUTTONS"},
        {{"--headless", "--input", stage.file("none.txt")}, "none.txt: No such file or directory"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--audio-capture", stage.file("no/such/folder.wav")}, "/no/such does not exist"},
    };
    for (const Case& c : cases) {
        const KokmeloRun run = runKokmelo(stage, c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    std::filesystem::remove(stage.modulePath());
    const KokmeloRun missing = runKokmelo(stage, {"--headless"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("Kokmelo.prx: No such file or directory"), std::string::npos) << missing.err;
}

} // namespace
