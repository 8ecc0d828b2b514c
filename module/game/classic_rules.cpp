#include "game/classic_rules.h"

#include "frontend/highscore.h"
#include "game/classic.h"
#include "pspctrl.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFrameSeconds = 60; // frames per second
constexpr int kLevelFrames = 3600; // a level lasts one minute of play
constexpr int kDropStepFrames = 2; // a drop moves the piece one row every second frame
constexpr int kBrickSize = 16;
// Column offsets a piece may take: its cells never leave the 22-column grid.
constexpr int32_t kPieceRightmostX = 14;
constexpr int32_t kPieceLeftmostX = -4;

ClassicGame game;

void formatScore() { std::snprintf(game.scoreText, sizeof game.scoreText, "%05d", game.score); }
void formatLevel() { std::snprintf(game.levelText, sizeof game.levelText, "%02d", game.level); }
void formatLines() { std::snprintf(game.linesText, sizeof game.linesText, "%05d", game.lines); }
void formatTime() {
    std::snprintf(game.timeText, sizeof game.timeText, "%02d:%02d", game.seconds / 60, game.seconds % 60);
}

int32_t fallDelay() { return FallDelays[game.level - 1]; }

// Walls and floor get random bricks, one draw of the generator each, row by row; the well is emptied.
void buildWell() {
    for (int32_t row = 0; row < kWellRows; ++row) {
        for (int32_t column = 0; column < kWellFirstColumn; ++column) {
            gridCell(column, row) = {random7() + 1, CellBorder};
            gridCell(column + kWellFirstColumn + kWellColumns, row) = {random7() + 1, CellBorder};
        }
        for (int32_t column = kWellFirstColumn; column < kWellFirstColumn + kWellColumns; ++column)
            gridCell(column, row) = {0, CellPlain};
    }
    for (int32_t row = kWellRows; row < kGridRows; ++row)
        for (int32_t column = 0; column < kGridColumns; ++column) gridCell(column, row) = {random7() + 1, CellBorder};
}

// Takes the moved or turned piece unless it overlaps a brick; a refused change leaves the piece as it was.
void tryPiece(const Piece& candidate) {
    if (!pieceCollides(candidate)) game.currentPiece = candidate;
}

// While a drop runs, every second frame is a step down and nothing else; the other frames keep their buttons.
ButtonMask dropStep(ButtonMask buttons) {
    game.dropFrames += 1;
    if (game.dropFrames < kDropStepFrames) return buttons;
    game.dropFrames = 0;
    return PSP_CTRL_DOWN;
}

// A step down every fallDelay() + 1 frames. A new level's delay counts from the next expiry.
ButtonMask applyGravity(ButtonMask buttons) {
    if (game.fallCountdown == 0) {
        game.fallCountdown = fallDelay();
        return buttons | PSP_CTRL_DOWN;
    }
    game.fallCountdown -= 1;
    return buttons;
}

void steerPiece(ButtonMask buttons) {
    if (buttons & (PSP_CTRL_LTRIGGER | PSP_CTRL_CROSS)) {
        Piece turned = game.currentPiece;
        rotateForward(turned);
        tryPiece(turned);
    }
    if (buttons & PSP_CTRL_RTRIGGER) {
        Piece turned = game.currentPiece;
        rotateBackward(turned);
        tryPiece(turned);
    }
    if ((buttons & PSP_CTRL_RIGHT) && game.currentPiece.x < kPieceRightmostX) {
        Piece moved = game.currentPiece;
        moved.x += 1;
        tryPiece(moved);
    }
    if ((buttons & PSP_CTRL_LEFT) && game.currentPiece.x > kPieceLeftmostX) {
        Piece moved = game.currentPiece;
        moved.x -= 1;
        tryPiece(moved);
    }
}

// A piece that cannot go down locks at once; the rows it fills are cleared and the next piece comes. A next piece
// that does not fit ends the game.
void stepDown(ButtonMask buttons, ClassicFrameEvents& events) {
    if (!(buttons & PSP_CTRL_DOWN) || game.currentPiece.y >= kWellRows) return;
    Piece lowered = game.currentPiece;
    lowered.y += 1;
    if (!pieceCollides(lowered)) {
        game.currentPiece = lowered;
        addClassicScore(ScoreStepDown);
        return;
    }
    events.pieceLocked = true;
    game.dropping = false;
    lockPiece();
    events.rowsCleared = clearFullRows();
    collapseColumns(kWellColumns, kWellRows);
    spawnPiece();
    if (pieceCollides(game.currentPiece)) {
        game.gameOver = true;
        game.place = findHighscorePlace(static_cast<uint32_t>(game.score), kClassicGameType);
    }
}

} // namespace

ClassicGame& classicGame() { return game; }

const PieceCell* pieceCells(const Piece& piece) { return piece.cells[piece.rotation]; }

void pieceExtent(const Piece& piece, int32_t& width, int32_t& height) {
    const PieceCell* cells = pieceCells(piece);
    int32_t minX = cells[0].dx, maxX = cells[0].dx, minY = cells[0].dy, maxY = cells[0].dy;
    for (int i = 1; i < kPieceCellCount; ++i) {
        minX = std::min(minX, cells[i].dx);
        maxX = std::max(maxX, cells[i].dx);
        minY = std::min(minY, cells[i].dy);
        maxY = std::max(maxY, cells[i].dy);
    }
    width = maxX - minX + 1;
    height = maxY - minY + 1;
}

// Only the cell types count: a brick of any state blocks.
bool pieceCollides(const Piece& piece) {
    const PieceCell* cells = pieceCells(piece);
    for (int i = 0; i < kPieceCellCount; ++i)
        if (gridCell(piece.x + cells[i].dx + kWellFirstColumn, piece.y + cells[i].dy).type != 0) return true;
    return false;
}

void rotateForward(Piece& piece) { piece.rotation = (piece.rotation + 1) % 4; }
void rotateBackward(Piece& piece) { piece.rotation = (piece.rotation + 3) % 4; }

// The LEVEL submenu offers 1 to 9; anything else is held to that range, so that the fall delays are always found.
void setClassicStartLevel(int32_t level) { game.startLevel = std::clamp(level, 1, kClassicTopLevel - 1); }

void setUpClassicGame() {
    buildWell();
    game.level = game.startLevel;
    formatLevel();
    game.score = 0;
    game.lines = 0;
    game.seconds = 0;
    game.secondFrames = 0;
    game.levelFrames = 0;
    formatScore();
    formatLines();
    formatTime();
    // Every game of a level begins alike, whatever the game before it left in the countdown.
    game.fallCountdown = fallDelay();
    game.nextPiece = pieceTemplates[random7()];
    spawnPiece();
    game.dropping = false;
    game.dropFrames = 0;
    game.gameOver = false;
    game.place = 0;
    game.fade = 255;
    game.gameOverFrames = 0;
}

ClassicFrameEvents runClassicFrame(ButtonMask buttons) {
    ClassicFrameEvents events;
    if (game.gameOver) return events;
    events.levelRose = tickLevelTimer();
    if ((buttons & PSP_CTRL_UP) && !game.dropping) {
        game.dropping = true;
        addClassicScore(ScoreDropStart);
    }
    if (game.dropping) {
        buttons = dropStep(buttons);
    } else {
        buttons = applyGravity(buttons);
        steerPiece(buttons);
    }
    stepDown(buttons, events);
    tickClassicClock();
    return events;
}

// Centred by its width: the I piece starts at x 5, every other piece at x 6.
void spawnPiece() {
    game.currentPiece = game.nextPiece;
    int32_t width = 0, height = 0;
    pieceExtent(game.currentPiece, width, height);
    game.currentPiece.x = width / 2 + 5;
    game.nextPiece = pieceTemplates[random7()];
}

void lockPiece() {
    const Piece& piece = game.currentPiece;
    const PieceCell* cells = pieceCells(piece);
    for (int i = 0; i < kPieceCellCount; ++i)
        gridCell(piece.x + cells[i].dx + kWellFirstColumn, piece.y + cells[i].dy).type = piece.type;
}

int32_t classicStackHeight() {
    for (int32_t row = 0; row < kWellRows; ++row)
        for (int32_t column = kWellFirstColumn; column < kWellFirstColumn + kWellColumns; ++column)
            if (gridCell(column, row).type != 0) return kWellRows - row;
    return 0;
}

int32_t clearFullRows() {
    int32_t rows = 0;
    for (int32_t row = 0; row < kWellRows; ++row) {
        bool full = true;
        for (int32_t column = kWellFirstColumn; column < kWellFirstColumn + kWellColumns; ++column)
            full = full && gridCell(column, row).type != 0;
        if (!full) continue;
        for (int32_t column = kWellFirstColumn; column < kWellFirstColumn + kWellColumns; ++column) {
            GridCell& cell = gridCell(column, row);
            cell.state = CellMarked;
            spawnDebris(kBrickSize * column + 64, kBrickSize * row + 8, cell.type, kBrickSize);
        }
        rows += 1;
    }
    if (rows >= 1 && rows <= 4) addClassicScore(ScoreOneRow + rows - 1);
    game.lines += rows;
    formatLines();
    return rows;
}

void addClassicScore(int32_t event) {
    switch (event) {
    case ScoreStepDown: game.score += 1; break;
    case ScoreDropStart: game.score += 5; break;
    case ScoreOneRow: game.score += 10 * game.level; break;
    case ScoreTwoRows: game.score += 40 * game.level; break;
    case ScoreThreeRows: game.score += 80 * game.level; break;
    case ScoreFourRows: game.score += 120 * game.level; break;
    default: break;
    }
    formatScore();
}

void tickClassicClock() {
    game.secondFrames += 1;
    if (game.secondFrames < kFrameSeconds) return;
    game.secondFrames = 0;
    game.seconds += 1;
    formatTime();
}

// The level rises once a minute of play up to the top level; there the timer goes on turning without effect.
bool tickLevelTimer() {
    game.levelFrames += 1;
    if (game.levelFrames < kLevelFrames) return false;
    game.levelFrames = 0;
    if (game.level >= kClassicTopLevel) return false;
    game.level += 1;
    formatLevel();
    return true;
}
