// The web page's program, run headless in its page in headless chromium (page_run.mjs), against the native program:
// each screen reached and played by the benchmarks' input scripts (bench/input_scripts.sh), and a game of each type
// played to a name in the highscore list, from the same start tick, must give the same screenshots, the same audio
// capture, the same lines and the same highscore file, byte for byte. A frame that differs is named with how many of
// its pixels differ.
#include "game_process.h"
#include "game_script.h"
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
    std::string script; // bash that prints the script, with bench/input_scripts.sh's functions
    int frames;         // how long the run lasts
    std::vector<int> shots;
    std::string gameScript = ""; // or the script itself, from a start on a list of low scores
};

// A game of the type at level 9 brought to its end, an "O" typed on the name entry and the name stored, the
// screenshots taken on the way; the run ends on the menu.
Screen gameToAName(const char* name, GameType type) {
    GameScript script;
    leaveIntro(script);
    chooseGame(script, type, 9);
    startGame(script);
    std::vector<int> shots = {script.frame() + 20};
    if (type == GameType::classic) {
        dropPieces(script, 15);
    } else {
        // The cursor wanders over the balls and takes the group under it, until the countdown runs out.
        for (int x : {0, 255, 128, 255, 0, 128}) {
            script.pushStick(x, x == 128 ? 0 : 255, 6);
            script.tap("CROSS", 2, 20);
        }
        script.wait(300);
    }
    shots.push_back(script.frame());
    leaveGame(script);
    shots.push_back(script.frame());
    return {name, "", script.frame() + 30, shots, script.text()};
}

// The intro's letters coming and settled, the 3D menu turning, both games from their start to well into play, and
// EXIT, where the module stops and its threads end (a thread's end unwinds its stack, which the web build must
// catch) well before the frame limit.
const Screen kScreens[] = {
    {"intro", "intro", 900, {60, 200, 400, 650, 900}},
    {"menu", "menu", 700, {40, 150, 300, 500, 700}},
    {"classic", "classic", 1500, {60, 300, 600, 900, 1200, 1500}},
    {"color", "color", 1500, {60, 300, 600, 900, 1200, 1500}},
    {"exit", "at=5; taps START DOWN DOWN DOWN DOWN DOWN DOWN CROSS", 1000, {30}},
    gameToAName("classic_name", GameType::classic),
    gameToAName("color_name", GameType::color),
};

// gtest names a screen by its name, not by its bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

std::string pageFolder() {
    const char* build = std::getenv("KOKMELO_WEB_BUILD");
    return build ? std::string(build) + "/page" : "";
}

// The script, printed by bash in the folder given.
std::string inputScript(const Screen& screen, const std::string& folder) {
    if (!screen.gameScript.empty()) return screen.gameScript;
    const std::string bench = std::string(std::getenv("KOKMELO_SOURCE")) + "/bench/input_scripts.sh";
    const KokmeloRun run = runProgram(
        {"bash", "-c", "source '" + bench + "' && frames=" + std::to_string(screen.frames) + " && " + screen.script},
        folder);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// One run on a fresh copy of the staged folder; the screenshots and the capture are left in it.
// In real time (the page's own front end, as a player's page runs) there are no screenshots and no capture.
KokmeloRun runOn(const StagedFolder& stage, const std::vector<std::string>& program, const Screen& screen,
                 const std::string& script, bool realTime = false) {
    std::vector<std::string> command = program;
    command.insert(command.end(), {"--module", stage.modulePath(), "--start-tick", kStartTick, "--input",
                                   stage.write("script.txt", script), "--frames", std::to_string(screen.frames)});
    if (realTime) return runProgram(command, stage.path(), {}, 300);
    command.insert(command.end(), {"--headless", "--audio-capture", stage.file("audio.wav")});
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

// The page's folder, or none when there is no web build or no chromium to run it in.
std::string pageToRun() {
    const std::string page = pageFolder();
    if (!page.empty() && fs::is_regular_file(page + "/kokmelo.js") && std::system("chromium --version >/dev/null") == 0)
        return page;
    return "";
}

// scripts/test makes the web build first and wants these tests run, not skipped.
#define REQUIRE_PAGE(page)                                                                                             \
    if ((page).empty()) {                                                                                              \
        if (std::getenv("KOKMELO_WEB_REQUIRED")) FAIL() << "no web page at " << pageFolder() << " or no chromium";    \
        GTEST_SKIP() << "no web page at " << pageFolder() << " (scripts/web makes one) or no chromium";               \
    }

std::vector<std::string> pageRunner(const std::string& page, const std::vector<std::string>& options = {}) {
    const std::string source = std::getenv("KOKMELO_SOURCE");
    std::vector<std::string> command = {"node", source + "/tests/web/page_run.mjs", source, page};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

class WebMatchesNative : public ::testing::TestWithParam<Screen> {};

TEST_P(WebMatchesNative, SameScreenshotsAndSound) {
    const std::string page = pageToRun();
    REQUIRE_PAGE(page);
    const Screen& screen = GetParam();
    StagedFolder nativeStage, webStage;
    if (!screen.gameScript.empty())
        for (const StagedFolder* stage : {&nativeStage, &webStage})
            stage->write("GAME_Kokmelo/highscore.dat", lowHighscoreTable());
    const std::string script = inputScript(screen, nativeStage.path());
    const KokmeloRun native =
        runOn(nativeStage, {std::string(std::getenv("KOKMELO_BUILD")) + "/kokmelo"}, screen, script);
    ASSERT_EQ(native.status, 0) << native.err;
    const KokmeloRun webRun = runOn(webStage, pageRunner(page), screen, script);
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
    const std::string scores = "GAME_Kokmelo/highscore.dat";
    EXPECT_TRUE(readBytes(webStage.file(scores)) == readBytes(nativeStage.file(scores)))
        << "the highscore files differ";
    if (!screen.gameScript.empty()) {
        EXPECT_NE(readBytes(nativeStage.file(scores)), lowHighscoreTable()) << "no name was stored";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WebMatchesNative, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) { return std::string(screen.param.name); });

// A name stored in a CLASSIC game played in the page's own front end is the desktop's and is kept in the browser's
// storage: after the browser is closed and started again on its profile, the page's HIGHSCORE list shows it, as the
// desktop's does after the same game.
TEST(WebPageScores, ANameStoredInAGameIsListedAfterTheBrowserRestarts) {
    const std::string page = pageToRun();
    REQUIRE_PAGE(page);
    const Screen game = gameToAName("classic_name", GameType::classic);
    GameScript list;
    leaveIntro(list);
    for (int i = 0; i < 5; ++i) list.tap("DOWN"); // to HIGHSCORE
    list.tap("CROSS");
    list.wait(30);
    const int shot = list.frame();
    list.wait(10);

    StagedFolder nativeStage, webStage, profile;
    const std::string scores = "GAME_Kokmelo/highscore.dat";
    const std::vector<std::string> nativeProgram = {std::string(std::getenv("KOKMELO_BUILD")) + "/kokmelo"};
    const std::vector<std::string> webProgram = pageRunner(page, {"--profile", profile.file("chromium"), "--scores"});
    // The game, from a list of low scores handed to both: in the page, in its own front end at 60 frames a second.
    for (const StagedFolder* stage : {&nativeStage, &webStage}) {
        stage->write(scores, lowHighscoreTable());
        const bool inPage = stage == &webStage;
        const KokmeloRun run = runOn(*stage, inPage ? webProgram : nativeProgram, {"game", "", game.frames, {}},
                                     game.gameScript, inPage);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    ASSERT_NE(readBytes(nativeStage.file(scores)), lowHighscoreTable()) << "no name was stored";
    ASSERT_TRUE(readBytes(webStage.file(scores)) == readBytes(nativeStage.file(scores))) << "the page's game differs";
    // The list, in a browser started afresh: the page has only what it kept to find the scores.
    fs::remove(webStage.file(scores));
    const Screen listScreen = {"list", "", list.frame(), {shot}};
    for (const StagedFolder* stage : {&nativeStage, &webStage}) {
        const KokmeloRun run = runOn(*stage, stage == &nativeStage ? nativeProgram : webProgram, listScreen,
                                     list.text());
        ASSERT_EQ(run.status, 0) << run.err;
    }
    EXPECT_TRUE(readBytes(webStage.file(scores)) == readBytes(nativeStage.file(scores)))
        << "the page did not keep the stored name";
    EXPECT_TRUE(sameFrame(webStage.file(std::to_string(shot) + ".png"), nativeStage.file(std::to_string(shot) + ".png"),
                          shot))
        << "the HIGHSCORE list";
}

} // namespace
