// The CLASSIC game's frame: reads the buttons, runs the rules, plays their sounds and draws the well, the preview,
// the falling piece and the panel beside the well.
#include "game/classic.h"

#include "frontend/text.h"
#include "game/classic_rules.h"
#include "game/play_screen.h"
#include "osk/keyboard.h"
#include "platform/sound.h"

#include <pspgu.h>

#include <cstdio>
#include <string>

namespace {

enum ClassicSample { SampleBrickDrop, SampleNewLevel, SampleLines, kClassicSampleCount };
const char* const kSampleNames[kClassicSampleCount] = {"brick_drop.wav", "new_level.wav", "lines.wav"};
SAMPLE* samples[kClassicSampleCount] = {};

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// The well's top-left cell on screen; a brick is 16 x 16 pixels.
constexpr float kWellLeft = 128;
constexpr float kWellTop = 8;
constexpr float kBrickSize = 16;
// The preview shows the next piece at half size, centred on (396, 181).
constexpr int kPreviewCentreX = 396;
constexpr int kPreviewCentreY = 181;
constexpr float kPreviewBrickSize = 8;

void loadSamples(const char* dataDirectory) {
    for (int i = 0; i < kClassicSampleCount; ++i) {
        const std::string path = std::string(dataDirectory) + "/Samples/" + kSampleNames[i];
        if (loadSample(path.c_str(), samples[i]) != 1) std::printf("Couldn't load %s\n", kSampleNames[i]);
    }
}

void drawBrick(int32_t type, uint32_t colour, float x, float y) {
    drawGameSprite(type, colour, x, y, kBrickSize, kBrickSize);
}

// The bricks in the well; walls and floor are not drawn.
void drawWell(uint32_t colour) {
    for (int32_t row = 0; row < kWellRows; ++row)
        for (int32_t column = 0; column < kWellColumns; ++column) {
            const int32_t type = gridCell(column + kWellFirstColumn, row).type;
            if (type != 0) drawBrick(type, colour, kWellLeft + kBrickSize * column, kWellTop + kBrickSize * row);
        }
}

void drawCurrentPiece() {
    const Piece& piece = classicGame().currentPiece;
    const PieceCell* cells = pieceCells(piece);
    for (int i = 0; i < kPieceCellCount; ++i)
        drawBrick(piece.type, kOpaqueWhite, kWellLeft + kBrickSize * (piece.x + cells[i].dx),
                  kWellTop + kBrickSize * (piece.y + cells[i].dy));
}

// Centred by its extent; the I piece's cells stand in column 1 of its box, so its origin lies one half cell further
// left.
void drawNextPiece() {
    const Piece& piece = classicGame().nextPiece;
    int32_t width = 0, height = 0;
    pieceExtent(piece, width, height);
    const int x0 = kPreviewCentreX - (piece.type == 1 ? 8 : 0) - 4 * width;
    const int y0 = kPreviewCentreY - 4 * height;
    const PieceCell* cells = pieceCells(piece);
    for (int i = 0; i < kPieceCellCount; ++i)
        drawGameSprite(piece.type, kOpaqueWhite, static_cast<float>(x0) + kPreviewBrickSize * cells[i].dx,
                       static_cast<float>(y0) + kPreviewBrickSize * cells[i].dy, kPreviewBrickSize, kBrickSize);
}

void drawPanel() {
    const ClassicGame& game = classicGame();
    drawGameText("SCORE", 374, 2);
    drawGameText(game.scoreText, 374, 22);
    drawGameText("LEVEL", 374, 42);
    drawGameText(game.levelText, 398, 62);
    drawGameText("LINES", 374, 82);
    drawGameText(game.linesText, 374, 102);
    drawGameText("TIME", 382, 122);
    drawGameText(game.timeText, 374, 142);
}

void play(ClassicSample sample) { playSample(samples[sample]); }

// The well darkens, the panel stands still, and the play screen's game-over screen asks for a name or says sorry.
bool gameOverFrame(ButtonMask buttons) {
    ClassicGame& game = classicGame();
    drawWell(fadeStep(game.fade));
    drawPanel();
    return gameOverStep(kClassicGameType, static_cast<uint32_t>(game.score), game.place, buttons, game.gameOverFrames,
                        game.nameEntry);
}

// The preview is drawn before the moves, so in the frame in which a piece locks it still shows the piece that has
// just started to fall.
void runningFrame(ButtonMask buttons) {
    drawNextPiece();
    const ClassicFrameEvents events = runClassicFrame(buttons);
    if (events.levelRose) play(SampleNewLevel);
    if (events.pieceLocked) play(SampleBrickDrop);
    if (events.rowsCleared > 0) play(SampleLines);
    drawWell(kOpaqueWhite);
    drawPanel();
    if (!classicGame().gameOver) {
        drawCurrentPiece();
        drawDebris();
    }
}

} // namespace

void classicStart(const char* dataDirectory) {
    loadSamples(dataDirectory);
    setUpClassicGame();
}

// Bricks are opaque: drawn with blending and the alpha test off and modulate with RGBA, as the text drawer leaves
// them.
bool classicFrame(ButtonMask buttons) {
    sceGuDisable(GU_DEPTH_TEST);
    sceGuEnable(GU_TEXTURE_2D);
    bool finished = false;
    if (classicGame().gameOver)
        finished = gameOverFrame(buttons);
    else
        runningFrame(buttons);
    sceGuEnable(GU_DEPTH_TEST);
    if (finished) classicShutdown();
    return finished;
}

bool classicGameOver() { return classicGame().gameOver; }

PlayProgress classicProgress() {
    const ClassicGame& game = classicGame();
    PlayProgress progress;
    progress.level = game.level;
    progress.stackHeight = classicStackHeight();
    progress.highscore = game.gameOver && game.place > 0;
    return progress;
}

// Also arms the name entry again, so that a game left in the middle of a name entry starts its next one afresh.
void classicShutdown() {
    for (SAMPLE*& sample : samples) {
        freeSample(sample);
        sample = nullptr;
    }
    closeKeyboard();
    NameEntry& nameEntry = classicGame().nameEntry;
    nameEntry.armed = true;
    nameEntry.cursor = 0;
}
