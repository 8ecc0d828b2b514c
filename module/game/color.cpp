// The COLOR game's frame: reads the buttons and the stick, runs the rules in the frame's order and draws the board,
// the cursor, the frames of the marked group, the debris and the panel.
#include "game/color.h"

#include "frontend/text.h"
#include "game/color_rules.h"
#include "osk/keyboard.h"
#include "platform/sound.h"
#include "pspctrl.h"
#include "pspgu.h"

#include <cstdio>

namespace {

constexpr int kBallFrameTexture = 14;
constexpr int kCursorTexture = 15;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kQuarterWhite = 0x40FFFFFF; // the cursor lets the ball beneath show through
constexpr uint32_t kBlack = 0xFF000000;

ColorGame game;
SAMPLE* linesSample = nullptr;
SAMPLE* newLevelSample = nullptr;

void loadGameSample(const char* dataDirectory, const char* name, SAMPLE*& sample) {
    char path[1200];
    std::snprintf(path, sizeof path, "%s/Samples/%s", dataDirectory, name);
    if (loadSample(path, sample) != 1) std::printf("Couldn't load %s\n", name);
}

void playIfLoaded(SAMPLE* sample) {
    if (sample) playSample(sample);
}

float cellX(int b) { return static_cast<float>(kBoardX + kBallSize * b); }
float cellY(int row) { return static_cast<float>(kBoardY + kBallSize * row); }

// Translucent sprites: blended over what lies beneath, texel alpha counted.
void beginBlending() {
    sceGuTexEnvColor(kBlack);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuEnable(GU_BLEND);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
}

void drawPanel() {
    drawGameText("SCORE", 374, 2);
    drawGameText(game.scoreText, 374, 22);
    drawGameText("LEVEL", 374, 42);
    drawGameText(game.levelText, 398, 62);
    drawGameText("BRICKS", 366, 82);
    drawGameText(game.bricksText, 374, 102);
    drawGameText("TIMER", 374, 122);
    drawGameText(game.timerText, 390, 142);
}

// The balls, in colour (white) or darkened on the game-over screen; their transparent corners are not drawn.
void drawBoard(uint32_t colour) {
    sceGuAlphaFunc(GU_GREATER, 0, 0xFF);
    sceGuEnable(GU_ALPHA_TEST);
    sceGuTexEnvColor(kBlack);
    sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            const int32_t type = boardCell(b, row).type;
            if (type != 0) drawGameSprite(type, colour, cellX(b), cellY(row), kBallSize, kBallSize);
        }
    sceGuDisable(GU_ALPHA_TEST);
}

// The cursor snaps to the cell it is over.
void drawCursor() {
    beginBlending();
    drawGameSprite(kCursorTexture, kQuarterWhite, cellX(game.cursorColumn), cellY(game.cursorRow), kBallSize,
                   kBallSize);
    sceGuDisable(GU_BLEND);
}

void drawMarkFrames() {
    beginBlending();
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b)
            if (boardCell(b, row).state == CellMarked)
                drawGameSprite(kBallFrameTexture, kOpaqueWhite, cellX(b), cellY(row), kBallSize, kBallSize);
    sceGuDisable(GU_BLEND);
}

void runningFrame(ButtonMask buttons) {
    drawBoard(kOpaqueWhite);
    SceCtrlData sample{};
    sceCtrlReadBufferPositive(&sample, 1);
    moveCursor(game, sample.Lx, sample.Ly);
    drawCursor();
    drawDebris();
    // The ball under the cursor is always framed, alone or with its group.
    markCursorGroup(game);
    drawMarkFrames();
    const ColorEvents events = advanceColorGame(game, buttons);
    if (events.levelRose) playIfLoaded(newLevelSample);
    if (events.removed) playIfLoaded(linesSample);
}

} // namespace

void colorStart(const char* dataDirectory) {
    loadGameSample(dataDirectory, "lines.wav", linesSample);
    loadGameSample(dataDirectory, "new_level.wav", newLevelSample);
    newColorGame(game);
}

bool colorFrame(ButtonMask buttons) {
    sceGuDisable(GU_DEPTH_TEST);
    sceGuEnable(GU_TEXTURE_2D);
    drawPanel();
    beginColorFrame(game);
    bool finished = false;
    if (game.gameOver) {
        drawBoard(fadeStep(game.fade));
        finished =
            gameOverStep(kColorGameType, game.score, game.place, buttons, game.gameOverFrames, game.nameEntry);
    } else {
        runningFrame(buttons);
    }
    sceGuEnable(GU_DEPTH_TEST);
    if (finished) colorShutdown();
    return finished;
}

PlayProgress colorProgress() {
    PlayProgress progress;
    progress.level = game.level;
    progress.countdown = game.timer;
    progress.highscore = game.gameOver && game.place > 0;
    return progress;
}

void colorShutdown() {
    freeSample(linesSample);
    freeSample(newLevelSample);
    linesSample = nullptr;
    newLevelSample = nullptr;
    closeKeyboard();
    // A game left in the middle of its name entry starts the next one afresh.
    game.nameEntry.armed = true;
    game.nameEntry.cursor = 0;
}

void setColorStartLevel(int32_t level) { game.startLevel = level; }

bool colorGameOver() { return game.gameOver; }
