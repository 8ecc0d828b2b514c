/*
 * Keeps the COLOR game's rules on the shared grid, where the board is a 7 by 8 window into grid
 * columns 4 to 10. A cell's state (plain, queued or marked) carries the flood fill's result from
 * one call to the next. Each frame, beginColorFrame counts down the rests, clears every mark and
 * probes for a pair. markCursorGroup then marks the group under the cursor. advanceColorGame runs
 * the level and the countdown, then lets Cross remove that marked group or Triangle buy a hint.
 */
#include "game/color_rules.h"

#include "frontend/highscore.h"
#include "pspctrl.h"

#include <cstdio>

namespace {

// 3600 frames is one minute at 60 frames a second, so the level rises once a minute until level
// 10.
constexpr int kLevelFrames = 3600;
constexpr int kMaxLevel = 10;
constexpr int kFramesPerSecond = 60;
// The cursor's top-left corner stays on the board: the last column and row start 32 pixels before its far edges.
constexpr float kCursorMinX = kBoardX;
// With 7 columns the last one starts at 128 + 6 × 32 = 320; with 8 rows the last one starts at 8 +
// 7 × 32 = 232.
constexpr float kCursorMaxX = kBoardX + (kBoardColumns - 1) * kBallSize;
constexpr float kCursorMinY = kBoardY;
constexpr float kCursorMaxY = kBoardY + (kBoardRows - 1) * kBallSize;

// random7 yields 0 to 6 and both 0 and 6 give blue, so blue comes twice as often as any other colour.
int32_t newBall() { return kFirstBall + random7() % kBallColours; }

void formatScore(ColorGame& g) { std::snprintf(g.scoreText, sizeof g.scoreText, "%05u", g.score); }
void formatLevel(ColorGame& g) { std::snprintf(g.levelText, sizeof g.levelText, "%02d", g.level); }
void formatBricks(ColorGame& g) { std::snprintf(g.bricksText, sizeof g.bricksText, "%05d", g.bricks); }
void formatTimer(ColorGame& g) { std::snprintf(g.timerText, sizeof g.timerText, "%03d", g.timer); }

// One axis of the stick: 104 to 152 is a dead zone; full deflection moves about 2 pixels per frame.
float stickMovement(uint8_t v) {
    // Leaving the dead zone jumps straight to about 0.39 pixels: v = 153 gives (153 − 128) / 255 ×
    // 4 ≈ 0.39, and v = 103 gives about −0.39.
    if (v >= 153 || v < 104) return (static_cast<float>(v) - 128.0f) / 255.0f * 4.0f;
    return 0.0f;
}

float clampTo(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// Cross on a group of two or more, once the rest after the last removal is over.
bool removeMarkedGroup(ColorGame& g) {
    // A lone ball (groupCount 1) is never removed, and after a removal Cross waits 30 frames.
    if (g.selectWait != 0 || g.groupCount < 2) return false;
    g.selectWait = kCrossRest;
    g.bricks += static_cast<int32_t>(g.groupCount);
    formatBricks(g);
    // burstMarked reads the marked cells' colours and positions, so it runs before collapseColumns
    // and refillBoard change the board. A group of 3 adds 3 bricks and 10 + 20 + 30 = 60 points.
    burstMarked();
    addGroupScore(g, g.groupCount);
    collapseColumns(kBoardColumns, kBoardRows);
    refillBoard();
    resetColorTimer(g);
    return true;
}

} // namespace

GridCell& boardCell(int b, int row) { return gridCell(b + kBoardGridColumn, row); }

void newColorGame(ColorGame& g) {
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) boardCell(b, row) = {newBall(), CellPlain};
    g.place = 0;
    g.score = 0;
    g.bricks = 0;
    g.levelFrames = 0;
    // The level is set before resetColorTimer, because the time it gives depends on the level.
    g.level = g.startLevel;
    resetColorTimer(g);
    g.timerFrames = 0;
    formatScore(g);
    formatLevel(g);
    formatBricks(g);
    g.groupCount = 0;
    // 224 = 128 + 3 × 32 and 104 = 8 + 3 × 32, the pixel corner of cell (3, 3), which matches
    // cursorColumn and cursorRow.
    g.cursorX = 224.0f;
    g.cursorY = 104.0f;
    g.cursorColumn = 3;
    g.cursorRow = 3;
    g.stickDX = g.stickDY = 0.0f;
    g.selectWait = 0;
    g.helpWait = 0;
    g.gameOver = false;
    g.fade = 255;
    g.gameOverFrames = 0;
}

void markGroup(ColorGame& g, int b, int row) {
    // The start cell is marked and counted without checking its state. Neighbours are entered only
    // through the queued state, so each call takes a new cell and recursion goes no deeper than
    // the group's size.
    GridCell& start = boardCell(b, row);
    const int32_t colour = start.type;
    start.state = CellMarked;
    g.groupCount += 1;

    // Neighbours west, east, north, south: queued first, so that a deeper call does not count them again.
    const int dx[] = {-1, 1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    bool queued[4] = {};
    for (int i = 0; i < 4; ++i) {
        const int nb = b + dx[i];
        const int nrow = row + dy[i];
        if (nb < 0 || nb >= kBoardColumns || nrow < 0 || nrow >= kBoardRows) continue;
        GridCell& next = boardCell(nb, nrow);
        if (next.type == colour && next.state == CellPlain) {
            next.state = CellQueued;
            queued[i] = true;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (queued[i]) markGroup(g, b + dx[i], row + dy[i]);
}

void clearMarks(ColorGame& g) {
    g.groupCount = 0;
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) boardCell(b, row).state = CellPlain;
}

void markCursorGroup(ColorGame& g) {
    clearMarks(g);
    markGroup(g, g.cursorColumn, g.cursorRow);
}

// Assumes the marks start clear. The first probe of each group then sees the group's whole size,
// so every group of two or more is found.
bool noMovesLeft(ColorGame& g) {
    // Marks stay between the probes: a probe from a ball of a group already probed counts only itself.
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            g.groupCount = 0;
            markGroup(g, b, row);
            if (g.groupCount >= 2) return false;
        }
    return true;
}

void autoSelect(ColorGame& g) {
    // Rows run from the bottom and, within a row, columns from the right, so the first hit is the
    // lowest, then rightmost, cell. Like noMovesLeft, it keeps marks between probes.
    for (int row = kBoardRows - 1; row >= 0; --row)
        for (int b = kBoardColumns - 1; b >= 0; --b) {
            g.groupCount = 0;
            markGroup(g, b, row);
            // The price is checked before it is subtracted, so the unsigned score never wraps.
            // With less than 500 points the scan runs to its end and changes only the marks.
            if (g.groupCount >= 2 && g.score >= kHelpPrice) {
                g.cursorColumn = b;
                g.cursorRow = row;
                // The cursor's pixels go to the cell's corner, so the next moveCursor finds this
                // same cell.
                g.cursorX = static_cast<float>(kBoardX + kBallSize * b);
                g.cursorY = static_cast<float>(kBoardY + kBallSize * row);
                g.score -= kHelpPrice;
                addGroupScore(g, 0);
                return;
            }
        }
}

void addGroupScore(ColorGame& g, uint32_t n) {
    // The sum is 5n(n + 1): n = 4 gives 10 + 20 + 30 + 40 = 100.
    for (uint32_t i = 1; i <= n; ++i) g.score += 10 * i;
    formatScore(g);
}

void burstMarked() {
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            const GridCell& cell = boardCell(b, row);
            if (cell.state == CellMarked)
                spawnDebris(kBoardX + kBallSize * b, kBoardY + kBallSize * row, cell.type, kBallSize);
        }
}

void refillBoard() {
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            GridCell& cell = boardCell(b, row);
            if (cell.type == 0) cell = {newBall(), CellPlain};
        }
}

void resetColorTimer(ColorGame& g) {
    // Level 1 gives 20 seconds and level 10 gives 2.
    g.timer = (11 - g.level) * 2;
    formatTimer(g);
}

void tickColorTimer(ColorGame& g) {
    if (++g.timerFrames < kFramesPerSecond) return;
    g.timerFrames = 0;
    g.timer -= 1;
    formatTimer(g);
}

void moveCursor(ColorGame& g, uint8_t stickX, uint8_t stickY) {
    g.stickDX = stickMovement(stickX);
    g.stickDY = stickMovement(stickY);
    g.cursorX = clampTo(g.cursorX + g.stickDX, kCursorMinX, kCursorMaxX);
    // After the clamp the offset is 0 to 192, so truncation acts as floor: x = 255.9 gives 127.9 /
    // 32 ≈ 3.99, which is column 3.
    g.cursorColumn = static_cast<int32_t>((g.cursorX - kBoardX) / kBallSize);
    g.cursorY = clampTo(g.cursorY + g.stickDY, kCursorMinY, kCursorMaxY);
    g.cursorRow = static_cast<int32_t>((g.cursorY - kBoardY) / kBallSize);
}

void beginColorFrame(ColorGame& g) {
    if (g.selectWait > 0) g.selectWait -= 1;
    if (g.helpWait > 0) g.helpWait -= 1;
    // Marks left from the last frame would make noMovesLeft's probes count only their start ball,
    // so they are cleared first.
    clearMarks(g);
    if (!g.gameOver && noMovesLeft(g)) endColorGame(g);
}

void endColorGame(ColorGame& g) {
    g.gameOver = true;
    g.place = findHighscorePlace(g.score, kColorGameType);
}

ColorEvents advanceColorGame(ColorGame& g, ButtonMask buttons) {
    ColorEvents events;
    // At level 10 the counter still wraps to 0 every 3600 frames, but nothing rises.
    if (++g.levelFrames == kLevelFrames) {
        g.levelFrames = 0;
        if (g.level < kMaxLevel) {
            events.levelRose = true;
            g.level += 1;
            formatLevel(g);
        }
    }
    tickColorTimer(g);
    // The game ends on the frame the countdown reaches 0, and that frame's buttons are not read.
    if (g.timer == 0) {
        endColorGame(g);
        return events;
    }
    // Cross acts on the group that was marked earlier in this frame, and removal runs before
    // Triangle's help.
    if (buttons & PSP_CTRL_CROSS) events.removed = removeMarkedGroup(g);
    if ((buttons & PSP_CTRL_TRIANGLE) && g.helpWait == 0) {
        // The 300-frame rest starts even when autoSelect finds no group or the score is short.
        g.helpWait = kTriangleRest;
        clearMarks(g);
        autoSelect(g);
    }
    return events;
}
