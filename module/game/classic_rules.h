// The rules of the CLASSIC game, apart from drawing and sound: the state of one game and the steps that change it.
//
// The well is 14 cells wide and 16 high: grid columns 4 to 17, rows 0 to 15. Columns 0 to 3 and 18 to 21 are the
// walls and rows 16 to 19 the floor; they hold random bricks in the border state, are never drawn and only block.
#pragma once
#include "data/classic_pieces.h"
#include "game/play_screen.h"
#include "platform/input_event.h"

#include <cstdint>

constexpr int kClassicGameType = 0; // in the highscore table and the name entry
constexpr int kWellFirstColumn = 4;
constexpr int kWellColumns = 14;
constexpr int kWellRows = 16;

struct ClassicGame {
    Piece currentPiece{};
    Piece nextPiece{}; // shown in the preview
    int32_t score = 0;
    int32_t level = 1; // 1 to 10
    int32_t startLevel = 1; // 1 to 9
    int32_t lines = 0;
    int32_t seconds = 0;
    int32_t secondFrames = 0; // towards the next second, 0 to 59
    int32_t levelFrames = 0; // towards the next level, 0 to 3599
    int32_t fallCountdown = 120; // frames left before the next gravity step
    bool dropping = false; // a drop (Up) is running
    int32_t dropFrames = 0; // 0 or 1 within a drop
    bool gameOver = false;
    int32_t place = 0; // place in the CLASSIC highscore list at game over, 0 for none
    uint8_t fade = 255; // brightness of the well on the game-over screen
    int32_t gameOverFrames = 0; // frames of the game-over screen's wait gone by
    // The panel's values as shown, reformatted whenever a value changes.
    char scoreText[16] = "00000";
    char levelText[16] = "01";
    char linesText[16] = "00000";
    char timeText[16] = "00:00";
    NameEntry nameEntry;
};

// The one game; the frame and the tests reach it here.
ClassicGame& classicGame();

// Score events: a row moved down, a drop started, one to four rows cleared.
enum ClassicScoreEvent {
    ScoreStepDown = 0,
    ScoreDropStart = 1,
    ScoreOneRow = 2,
    ScoreTwoRows = 3,
    ScoreThreeRows = 4,
    ScoreFourRows = 5,
};

// What a running frame did that the player hears.
struct ClassicFrameEvents {
    bool levelRose = false;
    bool pieceLocked = false;
    int32_t rowsCleared = 0;
};

// Piece geometry.
constexpr int kPieceCellCount = 4;
// The cells of the piece's current rotation.
const PieceCell* pieceCells(const Piece& piece);
void pieceExtent(const Piece& piece, int32_t& width, int32_t& height);
// Whether a cell of the piece lies on a grid cell that holds a brick (walls and floor included).
bool pieceCollides(const Piece& piece);
void rotateForward(Piece& piece);
void rotateBackward(Piece& piece);

// A new game from the generator's current state: walls and floor, an empty well, counters and texts reset, the
// first piece falling and the second in the preview.
void setUpClassicGame();
// One running frame: the level timer, the drop, gravity, rotations and moves, the step down with locking,
// clearing and the next piece, then the clock. The caller draws the preview before it and the rest after it.
ClassicFrameEvents runClassicFrame(ButtonMask buttons);

// The steps runClassicFrame is made of.
// The next piece starts falling at the top, centred; a new next piece is drawn. The caller tests for a collision.
void spawnPiece();
// Writes the current piece's cells into the well.
void lockPiece();
// Marks the full rows for the collapse, bursts their bricks into debris and scores them; the number of rows.
int32_t clearFullRows();
// How many rows of the well the locked bricks reach, 0 (empty) to kWellRows.
int32_t classicStackHeight();
void addClassicScore(int32_t event);
void tickClassicClock();
// True when the level rose.
bool tickLevelTimer();
