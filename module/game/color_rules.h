// The rules of the COLOR game, apart from drawing: the board of balls, the group under the cursor, removal and
// refill, the score, the countdown and the levels. The frame function (color.cpp) reads the buttons and the stick,
// calls these in the frame's order and draws the result.
#pragma once
#include "game/play_screen.h"
#include "platform/input_event.h"

#include <cstdint>

// COLOR's place among the game types (its half of the highscore table, its name entry).
constexpr int kColorGameType = 1;
// The board lies in grid columns 4 to 10 and rows 0 to 7; board column b is grid column b + 4.
constexpr int kBoardColumns = 7;
constexpr int kBoardRows = 8;
constexpr int kBoardGridColumn = 4;
// Screen origin of the board and the edge of one ball.
constexpr int kBoardX = 128;
constexpr int kBoardY = 8;
constexpr int kBallSize = 32;
// Ball textures 8 to 13; a cell of type 0 is empty only between a removal and the refill.
constexpr int32_t kFirstBall = 8;
constexpr int kBallColours = 6;
constexpr int kCrossRest = 30;
constexpr int kTriangleRest = 300;
constexpr uint32_t kHelpPrice = 500;

struct ColorGame {
    uint32_t score = 0;
    int32_t bricks = 0; // balls removed
    uint32_t groupCount = 0; // balls marked since the callers last reset it
    int32_t level = 1; // 1 to 10
    int32_t startLevel = 1; // 1 to 9, carried from game to game
    int32_t levelFrames = 0; // frames towards the next level, 0 to 3599
    int32_t timer = 0; // seconds left
    int32_t timerFrames = 0; // frames towards the next second, 0 to 59
    float cursorX = 0, cursorY = 0; // pixels, within 128 to 320 and 8 to 232
    int32_t cursorColumn = 0, cursorRow = 0; // board cell under the cursor
    float stickDX = 0, stickDY = 0; // the stick's movement of the last frame, pixels per frame
    int32_t selectWait = 0; // frames before Cross may remove again
    int32_t helpWait = 0; // frames before Triangle may be used again
    bool gameOver = false;
    int32_t place = 0; // 1 to 10 in the COLOR highscore list, 0 for none
    int32_t fade = 255; // brightness of the board on the game-over screen
    int32_t gameOverFrames = 0; // frames of the game-over screen's wait gone by
    char scoreText[12] = "";
    char levelText[12] = "";
    char bricksText[12] = "";
    char timerText[12] = "";
    NameEntry nameEntry;
};

// What a running frame's rules ask the frame to play.
struct ColorEvents {
    bool levelRose = false;
    bool removed = false;
};

GridCell& boardCell(int b, int row);

// A new game: a fresh board drawn from the generator, the counters and the cursor at their start; startLevel kept.
void newColorGame(ColorGame& g);

// Flood fill from (b, row): the 4-connected group of its colour gets state marked, groupCount grows by its size.
void markGroup(ColorGame& g, int b, int row);
void clearMarks(ColorGame& g);
// Marks afresh the group under the cursor.
void markCursorGroup(ColorGame& g);
// True when no two neighbouring balls share a colour. Leaves marks behind.
bool noMovesLeft(ColorGame& g);
// For 500 points, puts the cursor on the lowest, then rightmost, ball of a removable group.
void autoSelect(ColorGame& g);
// A group of n balls earns 10 + 20 + ... + 10n; n = 0 only reformats the score text.
void addGroupScore(ColorGame& g, uint32_t n);
// Debris for every marked ball.
void burstMarked();
// New balls into the empty cells, row by row from the top.
void refillBoard();
void resetColorTimer(ColorGame& g);
void tickColorTimer(ColorGame& g);
// One frame of the stick (bytes 0 to 255, 128 at rest): moves the cursor and finds its cell.
void moveCursor(ColorGame& g, uint8_t stickX, uint8_t stickY);

// The start of every frame: the rests run down, the marks go, and a board without a pair ends the game.
void beginColorFrame(ColorGame& g);
// The end of a game: the place its score takes in the COLOR list.
void endColorGame(ColorGame& g);
// The rest of a running frame, after the group under the cursor has been marked: the level and the countdown, then
// Cross removing the marked group and Triangle's help.
ColorEvents advanceColorGame(ColorGame& g, ButtonMask buttons);
