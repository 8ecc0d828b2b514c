// The host and the module file end to end, headless: what the player's log and screen show.
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Start ends the intro; a tap of Cross in the menu leaves the game.
constexpr const char* kStartThenCross = "0 -\n5 START\n10 -\n20 CROSS\n25 -\n";

std::vector<std::string> frameworkLines(const std::string& err) { return linesWith(err, "../../Plugins/Common:"); }

TEST(HostRun, StartThenCrossRunsTheGameAndStopsTheModule) {
    StagedFolder stage;
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--input", stage.write("s.txt", kStartThenCross)});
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
        stage, {"--headless", "--host-version", "0.38.9", "--input", stage.write("s.txt", kStartThenCross)});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = frameworkLines(run.err);
    ASSERT_EQ(lines.size(), 4u) << run.err;
    EXPECT_EQ(lines[2].rfind("100 ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("**WARNING**: Plugin 'Kokmelo' compiled against Sonavera Version '0.38.10', but this is "
                            "Sonavera Version '0.38.9'"),
              std::string::npos);
    EXPECT_NE(lines[3].find("Unblocked; exiting."), std::string::npos);
}

TEST(HostRun, SameScriptGivesTheSameFramesAndTheMenuClearsToItsColour) {
    StagedFolder stage;
    const std::string script = stage.write("s.txt", kStartThenCross);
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

    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(readPngRgb(stage.file("menu0.png"), width, height, rgb));
    ASSERT_EQ(width, 480);
    ASSERT_EQ(height, 272);
    // A corner of the menu frame shows the clear colour (the background picture may cover the rest).
    EXPECT_EQ(rgb[0], 0xB2);
    EXPECT_EQ(rgb[1], 0x09);
    EXPECT_EQ(rgb[2], 0x10);
}

TEST(HostRun, FrameLimitEndsTheRun) {
    StagedFolder stage;
    const KokmeloRun run = runKokmelo(stage, {"--headless", "--frames", "30"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesWith(run.err, "stopped after 30 frames").size(), 1u) << run.err;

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
        {{"--headless", "--input", stage.file("none.txt")}, "cannot read the input script"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--audio-capture", stage.file("no/such/folder.wav")}, "cannot write the audio capture"},
    };
    for (const Case& c : cases) {
        const KokmeloRun run = runKokmelo(stage, c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    std::filesystem::remove(stage.modulePath());
    const KokmeloRun missing = runKokmelo(stage, {"--headless"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no module file at"), std::string::npos) << missing.err;
}

} // namespace
