// A press ends on the screen where it began: held or mashed buttons that cross from one screen to the next (the game
// into its game-over screen, the name entry back to the menu, the pause screen back to the game) do nothing there,
// and the game-over screen takes no buttons in its first second, nor until they have rested for a third of a
// second. Through the real host and module file, headless.
#include "game_script.h"
#include "menu/screen_text.h"
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct GameRun {
    KokmeloRun run;
    std::map<int, Picture> frames;
};

GameRun runScript(const StagedFolder& stage, const GameScript& script, int frames, const std::vector<int>& shots) {
    std::vector<std::string> args = {"--headless", "--input", stage.write("script.txt", script.text()), "--frames",
                                     std::to_string(frames)};
    for (int shot : shots)
        args.insert(args.end(), {"--screenshot", std::to_string(shot) + ":" + stage.file(std::to_string(shot) + ".png")});
    GameRun result{runKokmelo(stage, args), {}};
    for (int shot : shots) result.frames[shot] = loadPicture(stage.file(std::to_string(shot) + ".png"), 480, 272);
    return result;
}

// "highscore.dat" with the same ten entries for CLASSIC and for COLOR: score, name and place, little-endian.
std::string highscoreFile(const std::vector<std::pair<uint32_t, const char*>>& scores) {
    std::string bytes;
    for (int type = 0; type < 2; ++type)
        for (int32_t place = 1; place <= 10; ++place) {
            const auto& [score, name] = scores[size_t(place - 1)];
            char entry[12] = {};
            std::memcpy(entry, &score, 4);
            std::memcpy(entry + 4, name, 3);
            std::memcpy(entry + 8, &place, 4);
            bytes.append(entry, 12);
        }
    return bytes;
}

const std::vector<std::pair<uint32_t, const char*>> kLowScores = {
    {50, "OLD"}, {45, "OLD"}, {40, "OLD"}, {35, "OLD"}, {30, "OLD"},
    {25, "OLD"}, {20, "OLD"}, {15, "OLD"}, {10, "OLD"}, {5, "OLD"}};

// The low table with a CLASSIC name at place 1: the old entries a place lower, the last one gone; COLOR's untouched.
std::string withClassicFirst(uint32_t score, const char* name) {
    std::vector<std::pair<uint32_t, const char*>> classic = {{score, name}};
    classic.insert(classic.end(), kLowScores.begin(), kLowScores.end() - 1);
    std::string expected = highscoreFile(classic).substr(0, 120) + highscoreFile(kLowScores).substr(120);
    for (int place = 2; place <= 10; ++place) expected[size_t(12 * (place - 1) + 8)] = char(place - 1);
    return expected;
}

const std::vector<std::string> kMainItems = {"START", "GAME TYPE", "LEVEL", "INSTRUCTIONS",
                                             "CREDITS", "HIGHSCORE", "EXIT"};

void expectMainMenu(const ScreenText& screen, const Picture& frame, int highlighted, const std::string& where) {
    for (size_t k = 0; k < kMainItems.size(); ++k)
        EXPECT_TRUE(screen.shows(frame, kMainItems[k], 240 - 8 * int(kMainItems[k].size()), 72 + 16 * int(k),
                                 int(k) == highlighted ? 255 : 128))
            << where;
}

// A CLASSIC game at level 1 whose first four pieces are dropped straight down: the stack in the middle of the well
// stands a few rows short of the top.
GameScript classicToTheTop() {
    GameScript script;
    leaveIntro(script);
    startGame(script);
    dropPieces(script, 4);
    return script;
}

TEST(PressAcrossScreens, DownHeldIntoWellDoneTypesNothingAndTheMenuComesBackOnStart) {
    StagedFolder stage;
    ScreenText screen(stage);
    stage.write("GAME_Kokmelo/highscore.dat", highscoreFile(kLowScores));
    // Down soft-drops the fifth piece and is still held when the stack tops out; the first game-over frame is saved
    // at 275 and the screen takes buttons from 335 on. Down is let go at 290 and tapped at 300, within that second.
    GameScript script = classicToTheTop();
    ASSERT_EQ(script.frame(), 201);
    script.tap("DOWN", 89, 10);
    script.tap("DOWN", 2, 38);
    ASSERT_EQ(script.frame(), 340);
    // Then "k" (the stick's left cell, Cross), confirmed with Down held for 10 frames.
    script.tapWithStick("CROSS", 0, 128);
    const int confirm = script.frame();
    script.tap("DOWN", 10, 20);

    const int end = script.frame();
    const GameRun game = runScript(stage, script, end, {275, 334, 339, confirm, end});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    for (int shot : {275, 334, 339}) {
        EXPECT_TRUE(screen.showsOver(game.frames.at(shot), "WELL DONE", 168, 22)) << shot;
        EXPECT_TRUE(screen.showsOver(game.frames.at(shot), "AAA", 216, 242)) << shot;
    }
    EXPECT_TRUE(screen.showsOver(game.frames.at(confirm), "KAA", 216, 242)) << "typed after the first second";
    expectMainMenu(screen, game.frames.at(end), 0, "after a name confirmed with a held Down");

    // 65 points: KAA at place 1.
    EXPECT_EQ(readBytes(stage.file("GAME_Kokmelo/highscore.dat")), withClassicFirst(65, "KAA"));
}

// A player mashing a button as the stack tops out, 5 frames down and 3 up, and on for seconds after it.
void mash(GameScript& script, const std::string& buttons, int taps) {
    for (int i = 0; i < taps; ++i) script.tap(buttons, 5, 3);
}

TEST(PressAcrossScreens, DownMashedThroughTopOutKeepsWellDoneUntilThePlayerStops) {
    StagedFolder stage;
    ScreenText screen(stage);
    stage.write("GAME_Kokmelo/highscore.dat", highscoreFile(kLowScores));
    // Down soft-drops the fifth piece and the next until the stack tops out (the first WELL DONE frame is saved
    // at 264), and goes on for five seconds more: it confirms no name, nor walks the menu down to EXIT after one.
    GameScript script = classicToTheTop();
    mash(script, "DOWN", 50);
    const int mashEnd = script.frame() - 3;
    // Let go for a third of a second, then "k" (the stick's left cell, Cross) and Down store the name.
    script.wait(19);
    script.tapWithStick("CROSS", 0, 128);
    const int typed = script.frame();
    script.tap("DOWN", 2, 10);
    const int end = script.frame();

    constexpr int kFirstWellDoneFrame = 264;
    const GameRun game = runScript(stage, script, end, {kFirstWellDoneFrame, mashEnd, typed, end});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    for (int shot : {kFirstWellDoneFrame, mashEnd, typed}) {
        EXPECT_TRUE(screen.showsOver(game.frames.at(shot), "WELL DONE", 168, 22)) << shot;
        EXPECT_TRUE(screen.showsOver(game.frames.at(shot), shot == typed ? "KAA" : "AAA", 216, 242)) << shot;
    }
    expectMainMenu(screen, game.frames.at(end), 0, "after the name");

    // KAA at place 1 with the game's score, and nothing else stored.
    const std::string table = readBytes(stage.file("GAME_Kokmelo/highscore.dat"));
    ASSERT_EQ(table.size(), 240u);
    uint32_t score = 0;
    std::memcpy(&score, table.data(), 4);
    EXPECT_EQ(table, withClassicFirst(score, "KAA"));
}

TEST(PressAcrossScreens, CrossMashedThroughTopOutKeepsSorryUntilThePlayerStops) {
    StagedFolder stage;
    ScreenText screen(stage);
    // Two more pieces dropped, then Cross mashed: it turns the pieces until the stack tops out (the first SORRY
    // frame is saved at 369), and goes on for five seconds more without leaving. Let go for a third of a second,
    // a tap leaves.
    GameScript script = classicToTheTop();
    script.tap("UP", 2, 38);
    script.tap("UP", 2, 2);
    mash(script, "CROSS", 60);
    const int mashEnd = script.frame() - 3;
    script.wait(19);
    const int quiet = script.frame();
    script.tap("CROSS", 2, 10);
    const int end = script.frame();

    constexpr int kFirstSorryFrame = 369;
    const GameRun game = runScript(stage, script, end, {kFirstSorryFrame, mashEnd, quiet, end});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    for (int shot : {kFirstSorryFrame, mashEnd, quiet})
        EXPECT_TRUE(screen.showsOver(game.frames.at(shot), "SORRY", 200, 82)) << shot;
    expectMainMenu(screen, game.frames.at(end), 0, "left with a tap after the quiet stretch");
}

// The board that the clock's start deals when COLOR is started at frame 83 has a group of four pink balls under
// the cursor: any Cross that reached the running game would remove them for 100 points.
TEST(PressAcrossScreens, CrossHeldToResumeFromThePauseDoesNothingInTheGame) {
    StagedFolder stage;
    ScreenText screen(stage);
    GameScript script;
    script.tap("START", 2, 4);
    // GAME TYPE COLOR, LEVEL 9, START, taps four frames apart.
    for (const char* buttons : {"DOWN", "CROSS", "DOWN", "CROSS", "DOWN", "CROSS", "UP", "DOWN", "DOWN", "DOWN", "DOWN",
                                "DOWN", "DOWN", "DOWN", "DOWN", "CROSS", "UP", "UP"})
        script.tap(buttons, 2, 2);
    ASSERT_EQ(script.frame(), 83);
    script.tap("CROSS", 2, 10);
    script.tap("START", 2, 4);
    script.tap("CROSS", 20, 20);
    const int resumed = script.frame();
    script.tap("CROSS", 2, 10);
    const int removed = script.frame();

    const GameRun game = runScript(stage, script, removed, {resumed, removed});
    ASSERT_EQ(game.run.status, 0) << game.run.err;
    EXPECT_TRUE(screen.shows(game.frames.at(resumed), "00000", 374, 22, 255)) << "score after the resume";
    EXPECT_TRUE(screen.shows(game.frames.at(resumed), "00000", 374, 102, 255)) << "balls removed after the resume";
    // The next press reaches the game.
    EXPECT_TRUE(screen.shows(game.frames.at(removed), "00100", 374, 22, 255)) << "score after a new Cross";
}

} // namespace
