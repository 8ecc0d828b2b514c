// The look of the game, guarded whole: chosen frames of two scripted runs through the real host, compared byte for
// byte with reference pictures kept in tests/frames/references/. The headless game is deterministic, so a frame
// differs from its reference only when the game draws differently.
//
// A frame that differs is written next to the test's output (differences/NAME.png), with a difference image
// (differences/NAME.diff.png: the reference dimmed, differing pixels in magenta), and the first differing pixel is
// named. After a deliberate change of the look, make the references again with scripts/update-reference-frames,
// look at every picture, and commit them saying why they changed.
#include "game_process.h"
#include "game_script.h"
#include "menu/screen_text.h"
#include "frames/png_writer.h"
#include "run_kokmelo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kStartTick = 63902822400000000ull;

bool updating() {
    const char* update = std::getenv("KOKMELO_UPDATE_REFERENCES");
    return update && *update && std::string(update) != "0";
}

std::string referencePath(const std::string& name) {
    return std::string(std::getenv("KOKMELO_SOURCE")) + "/tests/frames/references/" + name + ".png";
}

std::string hex(uint32_t pixel) {
    std::ostringstream s;
    s << "#" << std::hex;
    for (int c = 0; c < 3; ++c) s << ((pixel >> (8 * c)) & 0xFF) / 16 << ((pixel >> (8 * c)) & 0xFF) % 16;
    return s.str();
}

// The reference dimmed to a quarter, and every pixel that differs in magenta.
void writeDifference(const std::string& path, const Picture& reference, const Picture& frame) {
    std::vector<uint32_t> image(512 * 272, 0);
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint32_t want = reference.at(x, y);
            image[size_t(y) * 512 + x] =
                want == frame.at(x, y) ? 0xFF000000 | ((want >> 2) & 0x3F3F3F) : 0xFFFF00FF;
        }
    std::string error;
    saveFramePng(path, image.data(), error);
}

// The saved frame against its reference, pixel for pixel (red, green, blue and alpha bytes alike).
::testing::AssertionResult matchesReference(const std::string& shot, const std::string& name) {
    const std::string reference = referencePath(name);
    if (updating()) {
        fs::copy_file(shot, reference, fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "made " << reference;
    }
    const Picture frame = loadPicture(shot, 480, 272), want = loadPicture(reference, 480, 272);
    if (frame.pixels.empty()) return ::testing::AssertionFailure() << name << ": the frame was not saved";
    if (want.pixels.empty())
        return ::testing::AssertionFailure() << name << ": no reference picture " << reference
                                             << " (scripts/update-reference-frames makes it)";
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; ++x)
            if (frame.at(x, y) != want.at(x, y) && differing++ == 0) firstX = x, firstY = y;
    const fs::path out = fs::current_path() / "differences";
    if (differing == 0) {
        // What an earlier run left of this frame no longer holds.
        fs::remove(out / (name + ".png"));
        fs::remove(out / (name + ".diff.png"));
        return ::testing::AssertionSuccess();
    }
    fs::create_directories(out);
    fs::copy_file(shot, out / (name + ".png"), fs::copy_options::overwrite_existing);
    writeDifference(out / (name + ".diff.png"), want, frame);
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << reference
                                         << ", the first at (" << firstX << ", " << firstY << "): "
                                         << hex(frame.at(firstX, firstY)) << " where the reference has "
                                         << hex(want.at(firstX, firstY)) << "; the frame and a difference image are in "
                                         << out.string();
}

struct Shot {
    std::string name;
    int frame;
};

// Runs the script (opened by its TICK line) and compares every shot with its reference.
void expectShotsMatch(const std::string& script, const std::vector<Shot>& shots, int frames,
                      const std::string& highscores = "") {
    StagedFolder stage;
    if (!highscores.empty()) stage.write("GAME_Kokmelo/highscore.dat", highscores);
    std::vector<std::string> args = {"--headless", "--input", stage.write("script.txt", script), "--frames",
                                     std::to_string(frames)};
    for (const Shot& shot : shots)
        args.insert(args.end(), {"--screenshot", std::to_string(shot.frame) + ":" + stage.file(shot.name + ".png")});
    const KokmeloRun run = runKokmelo(stage, args);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const Shot& shot : shots) EXPECT_TRUE(matchesReference(stage.file(shot.name + ".png"), shot.name));
}

// The clock's start that gives a game started by a Cross pressed at frame press the tick of one pressed at frame
// reference from kStartTick, so that it deals the same pieces or balls: the script waits until the two frames lie a
// multiple of three frames apart (50 000 microseconds), and starts its clock that much earlier.
uint64_t alignStart(GameScript& script, int reference) {
    while ((script.frame() - reference) % 3 != 0) script.wait(1);
    return kStartTick - uint64_t(script.frame() - reference) / 3 * 50000;
}

void tapTimes(GameScript& script, const std::string& buttons, int times) {
    for (int i = 0; i < times; ++i) script.tap(buttons);
}

// The intro's title once its letters have settled, the main menu, the credits; then a CLASSIC game at level 9 with
// the first row just cleared (its bricks flying and fading), the panel and the preview drawn after the credits;
// then the pause screen.
TEST(ReferenceFrames, IntroMenuCreditsAClassicGameAfterThemAndThePause) {
    constexpr int kIntroShot = 900;
    std::vector<Shot> shots = {{"intro_title", kIntroShot}};
    GameScript script(kIntroShot + 1);
    script.tap("START");
    script.wait(20);
    shots.push_back({"main_menu", script.frame()});
    tapTimes(script, "DOWN", 4);
    script.tap("CROSS");
    script.wait(60);
    shots.push_back({"credits", script.frame()});
    script.tap("CROSS");
    // From CREDITS up to LEVEL, level 9, up to START.
    tapTimes(script, "UP", 2);
    script.tap("CROSS");
    tapTimes(script, "DOWN", 8);
    script.tap("CROSS");
    tapTimes(script, "UP", 2);
    // The CLASSIC end-to-end game is started by a Cross pressed at frame 67: the same pieces come here, turned and
    // moved the same way, a slot of 72 frames each, until the ninth clears the first row.
    const uint64_t start = alignStart(script, 67);
    const int press = script.frame();
    script.tap("CROSS", 2, 3);
    const std::pair<int, int> pieces[] = {{3, -6}, {1, -2}, {0, 0}, {1, -7}, {1, -3},
                                          {2, 1},  {1, -5}, {0, 3}, {0, 6}};
    for (const auto& [turns, shift] : pieces) {
        std::vector<std::string> taps(turns == 3 ? 1 : turns, turns == 3 ? "R" : "CROSS");
        taps.insert(taps.end(), std::abs(shift), shift > 0 ? "RIGHT" : "LEFT");
        taps.push_back("UP");
        for (const std::string& t : taps) script.tap(t, 2, 2);
        script.wait(72 - 4 * int(taps.size()));
    }
    // The row is cleared in the frame after vertical blank press + 622; 30 frames later its bricks are flying.
    shots.push_back({"classic_game", press + 653});
    script.wait(press + 656 - script.frame());
    script.tap("START");
    shots.push_back({"pause", script.frame()});

    expectShotsMatch("TICK " + std::to_string(start) + "\n" + script.text(), shots, script.frame() + 1);
}

// A COLOR game at level 9 dealt the board of the COLOR end-to-end game: Cross takes the pink four under the cursor,
// the stick moves the cursor a cell to the left, off the diagonal, onto a blue group of five; the countdown runs
// out, and the score of 100 reaches the list: the game-over screen with the keyboard, a cell chosen with the stick.
TEST(ReferenceFrames, AColorGameAndItsGameOverScreenWithTheKeyboard) {
    GameScript script;
    leaveIntro(script);
    chooseGame(script, GameType::color, 9);
    // The end-to-end game is started by a Cross pressed at frame 83.
    const uint64_t start = alignStart(script, 83);
    script.tap("CROSS", 2, 8);
    script.tap("CROSS", 2, 3);
    script.pushStick(0, 128, 8);
    script.wait(3);
    std::vector<Shot> shots = {{"color_game", script.frame()}};
    // Four seconds of countdown from the removal, then the well darkens; a second later the stick picks a cell.
    script.wait(300);
    script.pushStick(0, 128, 30);
    shots.push_back({"color_game_over", script.frame() - 2});

    expectShotsMatch("TICK " + std::to_string(start) + "\n" + script.text(), shots, script.frame() + 1,
                     lowHighscoreTable());
}

} // namespace
