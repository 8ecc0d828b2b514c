#include "game_script.h"

void GameScript::line(const std::string& buttons, int x, int y) {
    x_ = x;
    y_ = y;
    lines_ << frame_ << ' ' << buttons << ' ' << x << ' ' << y << '\n';
}

void GameScript::tap(const std::string& buttons, int hold, int gap) {
    line(buttons, x_, y_);
    frame_ += hold;
    line("-", x_, y_);
    frame_ += gap;
}

void GameScript::tapWithStick(const std::string& buttons, int x, int y) {
    line("-", x, y);
    frame_ += 2;
    tap(buttons, 3, 2);
    line("-", 128, 128);
    frame_ += 4;
}

void GameScript::pushStick(int x, int y, int frames) {
    line("-", x, y);
    frame_ += frames;
    line("-", 128, 128);
    frame_ += 1;
}

namespace {

void repeatTap(GameScript& script, const std::string& buttons, int times) {
    for (int i = 0; i < times; ++i) script.tap(buttons);
}

// The main menu's items, from START (0) down to EXIT (6).
constexpr int kGameTypeItem = 1, kLevelItem = 2, kInstructionsItem = 3, kCreditsItem = 4, kHighscoreItem = 5,
              kExitItem = 6;

} // namespace

void leaveIntro(GameScript& script) {
    script.tap("START");
    script.wait(10);
}

void chooseGame(GameScript& script, GameType type, int level) {
    repeatTap(script, "DOWN", kGameTypeItem);
    script.tap("CROSS");
    script.tap(type == GameType::classic ? "UP" : "DOWN");
    script.tap("CROSS");
    repeatTap(script, "DOWN", kLevelItem - kGameTypeItem);
    script.tap("CROSS");
    repeatTap(script, "UP", 8); // to level 1, whichever was chosen before
    repeatTap(script, "DOWN", level - 1);
    script.tap("CROSS");
    repeatTap(script, "UP", kLevelItem);
}

void startGame(GameScript& script) {
    script.tap("CROSS");
    script.wait(10);
}

void dropPieces(GameScript& script, int pieces) {
    // A drop moves a row every second frame: 40 frames bring a piece down the 16 rows of the well.
    for (int i = 0; i < pieces; ++i) script.tap("UP", 2, 38);
}

void leaveGame(GameScript& script) {
    // Only buttons that are harmless on every screen this may meet: Square types on the name entry and does
    // nothing elsewhere; Down confirms the name (and in the menu moves the cursor, which the Ups bring back); Start
    // and Circle pause and leave a game, and do nothing in the menu.
    script.tapWithStick("SQUARE", 255, 128);
    script.tap("DOWN", 3, 10);
    script.tap("START", 3, 10);
    script.tap("CIRCLE", 3, 10);
    repeatTap(script, "UP", 2);
}

void viewHighscores(GameScript& script) {
    repeatTap(script, "DOWN", kHighscoreItem);
    script.tap("CROSS");
    script.wait(5);
    script.tap("CROSS");
    repeatTap(script, "UP", kHighscoreItem);
}

void readInstructions(GameScript& script, int scroll) {
    repeatTap(script, "DOWN", kInstructionsItem);
    script.tap("CROSS");
    repeatTap(script, "DOWN", scroll);
    script.tap("CROSS");
    repeatTap(script, "UP", kInstructionsItem);
}

void watchCredits(GameScript& script, int frames) {
    repeatTap(script, "DOWN", kCreditsItem);
    script.tap("CROSS");
    script.wait(frames);
    script.tap("CROSS");
    repeatTap(script, "UP", kCreditsItem);
}

void exitGame(GameScript& script) {
    repeatTap(script, "DOWN", kExitItem);
    script.tap("CROSS");
}
