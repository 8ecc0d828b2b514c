// The CLASSIC rules driven frame by frame, without drawing.
#include "game/classic.h"
#include "game/classic_rules.h"

#include "pspctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Last grid column inside the well, inclusive, so the loops below run with <= up to it.
constexpr int kLastWellColumn = kWellFirstColumn + kWellColumns - 1;

// The game's generator as the player sees it: the C library's sample rand() step, seven outcomes.
struct Generator {
    uint32_t seed;
    // Each call advances the seed once and yields 0 to 6; the tests add 1 to get a brick or piece
    // type of 1 to 7. Seeded like setGameSeed, it must be read in the same order as the game's own
    // draws to match them.
    int32_t random7() {
        seed = seed * 1103515245u + 12345u;
        // Shifting right by 16 drops the low bits of the seed before the modulo by 7.
        return static_cast<int32_t>((seed >> 16) % 7);
    }
};

using CellSet = std::vector<std::pair<int, int>>;

// The cells of one rotation moved to the top-left corner of their box, in a fixed order.
CellSet normalised(CellSet cells) {
    // 99 is larger than any coordinate in a 4x4 box, so the first cell always replaces it.
    int minX = 99, minY = 99;
    for (auto [x, y] : cells) minX = std::min(minX, x), minY = std::min(minY, y);
    for (auto& [x, y] : cells) x -= minX, y -= minY;
    // Sorting makes the comparison independent of cell order; for example {(2,1),(1,1)} becomes
    // {(0,0),(1,0)} after shifting and sorting.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// Copies the dx, dy pairs of one rotation in template order without shifting them, so callers can
// check exact positions in the box.
CellSet rotationCells(const Piece& piece, int rotation) {
    CellSet cells;
    for (const PieceCell& cell : piece.cells[rotation]) cells.push_back({cell.dx, cell.dy});
    return cells;
}

// Each test starts from a level-1 game with a fixed seed, so the border bricks and the first
// pieces are the same every run.
class ClassicRules : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 20260101;
    // A reference to the object the rule functions read and write, so fields set here are what
    // runClassicFrame and the other rules see.
    ClassicGame& game = classicGame();

    void SetUp() override { startGameAt(1); }

    // Level and seed must be set before setUpClassicGame, because setup draws the border and the
    // first two pieces from the seeded generator.
    void startGameAt(int32_t level) {
        setClassicStartLevel(level);
        setGameSeed(kSeed);
        setUpClassicGame();
    }

    // Puts template index at (x, y) as the falling piece.
    void placePiece(int index, int32_t x, int32_t y) {
        // Copies the whole template, so the rotation comes from it; x and y are well coordinates,
        // turned into grid columns by adding kWellFirstColumn.
        game.currentPiece = pieceTemplates[index];
        game.currentPiece.x = x;
        game.currentPiece.y = y;
    }

    // Fills a well row with bricks, leaving out one column (none when gap is outside the well).
    void fillRow(int32_t row, int32_t gap, int32_t type = 3) {
        // Passing kWellFirstColumn as gap leaves the first well column open, so no such row is
        // ever full on its own.
        for (int32_t column = kWellFirstColumn; column <= kLastWellColumn; ++column)
            if (column != gap) gridCell(column, row) = {type, CellPlain};
    }

    // Counts non-empty cells in the well only; walls and floor rows lie outside these bounds and
    // are never counted.
    int wellBricks() {
        int count = 0;
        for (int32_t row = 0; row < kWellRows; ++row)
            for (int32_t column = kWellFirstColumn; column <= kLastWellColumn; ++column)
                count += gridCell(column, row).type != 0;
        return count;
    }

    // Grid columns of the falling piece's leftmost and rightmost cells.
    std::pair<int32_t, int32_t> pieceColumns() {
        // Sentinels that any real cell column replaces.
        int32_t left = 99, right = -99;
        const PieceCell* cells = pieceCells(game.currentPiece);
        for (int i = 0; i < kPieceCellCount; ++i) {
            // Piece x is relative to the well, so kWellFirstColumn is added to give the grid
            // column.
            left = std::min(left, game.currentPiece.x + cells[i].dx + kWellFirstColumn);
            right = std::max(right, game.currentPiece.x + cells[i].dx + kWellFirstColumn);
        }
        return {left, right};
    }
};

// Checks every template: its type is index + 1, each rotation has four distinct cells inside the
// 4x4 box, and rotation r + 1 equals rotation r turned once.
TEST(ClassicPieces, EachRotationIsThePreviousTurnedAQuarterCounterClockwise) {
    for (int index = 0; index < kPieceKinds; ++index) {
        const Piece& piece = pieceTemplates[index];
        EXPECT_EQ(piece.type, index + 1);
        for (int rotation = 0; rotation < 4; ++rotation) {
            CellSet cells = rotationCells(piece, rotation);
            const std::set<std::pair<int, int>> distinct(cells.begin(), cells.end());
            EXPECT_EQ(distinct.size(), 4u) << "piece " << index;
            for (auto [x, y] : cells) EXPECT_TRUE(x >= 0 && x <= 3 && y >= 0 && y <= 3) << "piece " << index;
            // On screen, with y growing downwards, a counter-clockwise turn takes (x, y) to (y, -x).
            CellSet turned;
            // For example (1,0) goes to (0,-1); the negative offset is removed by normalised
            // before comparing.
            for (auto [x, y] : cells) turned.push_back({y, -x});
            // The modulo wraps rotation 3 back to rotation 0, closing the cycle.
            EXPECT_EQ(normalised(turned), normalised(rotationCells(piece, (rotation + 1) % 4)))
                << "piece " << index << " from rotation " << rotation;
        }
    }
    // The T points up in rotation 0; the I stands in column 1 of its box and lies in row 1.
    EXPECT_EQ(normalised(rotationCells(pieceTemplates[6], 0)), (CellSet{{0, 1}, {1, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(rotationCells(pieceTemplates[0], 0), (CellSet{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(rotationCells(pieceTemplates[0], 1), (CellSet{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
}

TEST(ClassicPieces, ExtentsAndTurning) {
    struct Case {
        int index;
        int32_t uprightWidth, uprightHeight; // rotations 0 and 2; 1 and 3 swap them
    };
    const Case cases[] = {{0, 1, 4}, {1, 2, 2}, {2, 2, 3}, {3, 2, 3}, {4, 2, 3}, {5, 2, 3}, {6, 3, 2}};
    for (const Case& c : cases) {
        Piece piece = pieceTemplates[c.index];
        for (int rotation = 0; rotation < 4; ++rotation) {
            int32_t width = 0, height = 0;
            pieceExtent(piece, width, height);
            const bool upright = rotation % 2 == 0;
            EXPECT_EQ(width, upright ? c.uprightWidth : c.uprightHeight) << "piece " << c.index << " rot " << rotation;
            EXPECT_EQ(height, upright ? c.uprightHeight : c.uprightWidth) << "piece " << c.index << " rot " << rotation;
            // Four forward turns bring the piece back to rotation 0, and one backward turn from 0
            // wraps to 3.
            rotateForward(piece);
        }
        EXPECT_EQ(piece.rotation, 0);
        rotateBackward(piece);
        EXPECT_EQ(piece.rotation, 3);
    }
}

TEST_F(ClassicRules, StartBuildsWallsAndFloorThenDrawsTwoPieces) {
    startGameAt(3);
    Generator generator{kSeed};
    // Walls are grid columns 0 to 3 and 18 to 21, and the expectations consume draws in the game's
    // fill order: left then right cell of each row, then every cell of the floor rows below the
    // well.
    for (int32_t row = 0; row < kWellRows; ++row) {
        for (int32_t column = 0; column < 4; ++column) {
            // Each random7 call here consumes a draw, so moving or dropping an expectation would
            // shift every later value.
            EXPECT_EQ(gridCell(column, row).type, generator.random7() + 1) << column << "," << row;
            EXPECT_EQ(gridCell(column + 18, row).type, generator.random7() + 1) << column + 18 << "," << row;
            EXPECT_EQ(gridCell(column, row).state, CellBorder);
        }
    }
    for (int32_t row = kWellRows; row < kGridRows; ++row)
        for (int32_t column = 0; column < kGridColumns; ++column) {
            EXPECT_EQ(gridCell(column, row).type, generator.random7() + 1) << column << "," << row;
            EXPECT_EQ(gridCell(column, row).state, CellBorder);
        }
    EXPECT_EQ(wellBricks(), 0);
    // The first piece falls at once, the second waits in the preview.
    const int first = generator.random7();
    const int second = generator.random7();
    EXPECT_EQ(game.currentPiece.type, first + 1);
    EXPECT_EQ(game.currentPiece.y, 0);
    EXPECT_EQ(game.nextPiece.type, second + 1);
    EXPECT_EQ(game.nextPiece.rotation, 0);
    EXPECT_EQ(game.level, 3);
    EXPECT_STREQ(game.levelText, "03");
    EXPECT_STREQ(game.scoreText, "00000");
    EXPECT_STREQ(game.linesText, "00000");
    EXPECT_STREQ(game.timeText, "00:00");
    EXPECT_FALSE(game.gameOver);
}

TEST_F(ClassicRules, StartLevelIsHeldToTheLevelMenusRange) {
    // Requested levels are clamped to 1 to 9: 0 and -5 give 1, 10 gives 9.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 1}, {9, 9}, {10, 9}, {-5, 1}};
    for (auto [asked, level] : cases) {
        startGameAt(asked);
        EXPECT_EQ(game.level, level) << "asked for " << asked;
    }
}

TEST_F(ClassicRules, SpawnCentresTheNextPieceAndDrawsANewOne) {
    for (int index = 0; index < kPieceKinds; ++index) {
        game.nextPiece = pieceTemplates[index];
        // Both the test generator and the game are reseeded to 0, so the new preview piece must be
        // the first draw from seed 0.
        Generator generator{0};
        setGameSeed(0);
        spawnPiece();
        EXPECT_EQ(game.currentPiece.type, index + 1);
        EXPECT_EQ(game.currentPiece.x, index == 0 ? 5 : 6) << "piece " << index;
        EXPECT_EQ(game.currentPiece.y, 0);
        EXPECT_EQ(game.currentPiece.rotation, 0);
        EXPECT_EQ(game.nextPiece.type, generator.random7() + 1);
    }
}

TEST_F(ClassicRules, RotationsTurnInTheOpenAndAreRefusedAtTheWalls) {
    struct Case {
        int32_t x;
        ButtonMask buttons;
        int32_t rotation;
    };
    // The upright I stands in column x + 5: at x -1 against the left wall, at x 12 against the right one.
    const Case cases[] = {
        {4, PSP_CTRL_CROSS, 1},  {4, PSP_CTRL_LTRIGGER, 1},  {4, PSP_CTRL_RTRIGGER, 3},
        {-1, PSP_CTRL_CROSS, 0}, {-1, PSP_CTRL_RTRIGGER, 0}, {12, PSP_CTRL_LTRIGGER, 0},
        {11, PSP_CTRL_CROSS, 0}, {10, PSP_CTRL_CROSS, 1},
    };
    // SetUp resets the game between cases so each turn starts from a fresh board.
    for (const Case& c : cases) {
        SetUp();
        placePiece(0, c.x, 5);
        runClassicFrame(c.buttons);
        EXPECT_EQ(game.currentPiece.rotation, c.rotation) << "x " << c.x << " buttons " << c.buttons;
        // Accepted or refused, the piece keeps its x, so a blocked turn is never shifted sideways
        // to fit.
        EXPECT_EQ(game.currentPiece.x, c.x) << "a turn never moves the piece";
        EXPECT_EQ(game.currentPiece.y, 5);
    }
}

TEST_F(ClassicRules, MovesStopAtTheWalls) {
    for (int index = 0; index < kPieceKinds; ++index) {
        SetUp();
        placePiece(index, index == 0 ? 5 : 6, 3);
        // More held frames than the well is wide, so the extra frames test that the piece stops at
        // the wall rather than going through it.
        for (int frame = 0; frame < 12; ++frame) runClassicFrame(PSP_CTRL_LEFT);
        EXPECT_EQ(pieceColumns().first, kWellFirstColumn) << "piece " << index;
        for (int frame = 0; frame < 16; ++frame) runClassicFrame(PSP_CTRL_RIGHT);
        EXPECT_EQ(pieceColumns().second, kLastWellColumn) << "piece " << index;
        // Sideways moves leave y unchanged; at level 1 no gravity step comes within these 28
        // frames.
        EXPECT_EQ(game.currentPiece.y, 3);
    }
}

TEST_F(ClassicRules, APieceThatCannotGoDownLocksAndTheNextOneFalls) {
    // x 6 plus the well offset puts the O in grid columns 10 and 11; at y 13 it fills rows 13 and
    // 14.
    placePiece(1, 6, 13); // the O in columns 10 and 11
    const Piece next = game.nextPiece;
    EXPECT_FALSE(runClassicFrame(PSP_CTRL_DOWN).pieceLocked);
    // One held Down moves one row and scores 1.
    EXPECT_EQ(game.currentPiece.y, 14);
    EXPECT_EQ(game.score, 1);

    // At y 14 the O already rests on the floor, so this Down is refused and the piece locks in
    // rows 14 and 15.
    const ClassicFrameEvents events = runClassicFrame(PSP_CTRL_DOWN);
    EXPECT_TRUE(events.pieceLocked);
    EXPECT_EQ(events.rowsCleared, 0);
    for (auto [column, row] : CellSet{{10, 14}, {10, 15}, {11, 14}, {11, 15}}) {
        EXPECT_EQ(gridCell(column, row).type, 2);
        EXPECT_EQ(gridCell(column, row).state, CellPlain);
    }
    EXPECT_EQ(wellBricks(), 4);
    EXPECT_EQ(game.score, 1) << "the refused step scores nothing";
    EXPECT_EQ(game.currentPiece.type, next.type);
    // The previewed piece becomes the falling one at the top.
    EXPECT_EQ(game.currentPiece.y, 0);
    EXPECT_FALSE(game.gameOver);
}

TEST_F(ClassicRules, ANextPieceThatDoesNotFitEndsTheGame) {
    struct Case {
        int32_t score;
        // Index the finished game takes in the high-score list: 0 for no points, 2 for 9500.
        int32_t place; // in the default CLASSIC list
    };
    for (const Case& c : {Case{0, 0}, Case{9500, 2}}) {
        SetUp();
        // Rows 2 to 15 are filled except the first well column, so none of them clears when the O
        // locks.
        for (int32_t row = 2; row < kWellRows; ++row) fillRow(row, kWellFirstColumn);
        // The O in rows 0 and 1 cannot step onto the filled row 2, so it locks there and the next
        // piece has no room at the top.
        placePiece(1, 6, 0);
        game.score = c.score;
        const int bricks = wellBricks();
        EXPECT_TRUE(runClassicFrame(PSP_CTRL_DOWN).pieceLocked);
        EXPECT_TRUE(game.gameOver);
        EXPECT_EQ(game.place, c.place);
        EXPECT_EQ(wellBricks(), bricks + 4) << "the piece that did not fit is not put in the well";
        // The game stands still from here on.
        const Piece stuck = game.currentPiece;
        // After game over neither movement nor Down changes the piece or the score.
        const ClassicFrameEvents after = runClassicFrame(PSP_CTRL_DOWN | PSP_CTRL_LEFT);
        EXPECT_FALSE(after.pieceLocked);
        EXPECT_EQ(game.currentPiece.x, stuck.x);
        EXPECT_EQ(game.score, c.score);
    }
}

TEST_F(ClassicRules, ClearingRowsScoresByLevelAndTheStackSinks) {
    struct Case {
        int32_t rows;
        int32_t level;
        int32_t points;
    };
    // Points are a per-rows base of 10, 40, 80 or 120 times the level; for example four rows at
    // level 10 give 1200.
    const Case cases[] = {{1, 1, 10},  {2, 1, 40},  {3, 1, 80},  {4, 1, 120},
                          {1, 10, 100}, {2, 10, 400}, {3, 10, 800}, {4, 10, 1200}};
    for (const Case& c : cases) {
        SetUp();
        // Level and lines are set directly so the score and line count can be checked from known
        // values.
        game.level = c.level;
        game.lines = 7;
        // The bottom rows are full but for column 4, where an upright I comes down to the floor.
        for (int32_t row = kWellRows - c.rows; row < kWellRows; ++row) fillRow(row, kWellFirstColumn);
        gridCell(9, 11) = {5, CellPlain}; // a brick above the cleared rows
        placePiece(0, -1, 12);
        const ClassicFrameEvents events = runClassicFrame(PSP_CTRL_DOWN);
        EXPECT_TRUE(events.pieceLocked);
        EXPECT_EQ(events.rowsCleared, c.rows);
        EXPECT_EQ(game.score, c.points) << c.rows << " rows at level " << c.level;
        EXPECT_EQ(game.lines, 7 + c.rows);
        // What is left of the I lies at the bottom of column 4, the brick above has sunk, all else is gone.
        EXPECT_EQ(wellBricks(), 4 - c.rows + 1);
        for (int32_t row = kWellRows - (4 - c.rows); row < kWellRows; ++row)
            EXPECT_EQ(gridCell(kWellFirstColumn, row).type, 1) << "row " << row;
        // The brick sinks one row per cleared row; three cleared rows move it from row 11 to 14.
        EXPECT_EQ(gridCell(9, 11 + c.rows).type, 5);
        for (int32_t row = 0; row < kWellRows; ++row)
            for (int32_t column = kWellFirstColumn; column <= kLastWellColumn; ++column)
                EXPECT_EQ(gridCell(column, row).state, CellPlain);
    }
    // Values after the last case: 7 + 4 = 11 lines and 1200 points, zero padded to five digits.
    EXPECT_STREQ(game.linesText, "00011");
    EXPECT_STREQ(game.scoreText, "01200");
}

TEST_F(ClassicRules, DropScoresFivePlusOnePerRowAndIgnoresOtherButtons) {
    struct Case {
        int32_t startY;
        ButtonMask buttons; // held on every frame of the drop
        int32_t score;
        int lockFrame;
    };
    const Case cases[] = {
        {0, PSP_CTRL_UP | PSP_CTRL_LEFT | PSP_CTRL_CROSS | PSP_CTRL_RTRIGGER, 5 + 14, 30}, // 14 rows, a row per 2 frames
        {14, PSP_CTRL_UP, 5, 2}, // already resting on the floor: locks at the first drop step
    };
    for (const Case& c : cases) {
        SetUp();
        placePiece(1, 6, c.startY);
        int frame = 0;
        bool locked = false;
        // The 100-frame limit ends the loop if the piece never locks.
        while (!locked && frame < 100) {
            ++frame;
            locked = runClassicFrame(c.buttons).pieceLocked;
            if (!locked) {
                // Integer division gives the rows gained; on odd frames the piece stays where it
                // was.
                EXPECT_EQ(game.currentPiece.y, c.startY + frame / 2) << "frame " << frame;
                EXPECT_EQ(game.currentPiece.x, 6);
                EXPECT_TRUE(game.dropping);
            }
        }
        EXPECT_EQ(frame, c.lockFrame);
        EXPECT_EQ(game.score, c.score);
        // x never changed, so the O locked in columns 10 and 11 at the floor row 15.
        EXPECT_EQ(gridCell(10, 15).type, 2) << "the O locked on the floor in its own column";
        EXPECT_FALSE(game.dropping);
    }
}

TEST_F(ClassicRules, GravityStepsComeEveryFallDelayPlusOneFrames) {
    struct Case {
        int32_t level;
        int interval;
    };
    // The interval is one more than the fall delay: 121 frames at level 1, 11 at level 9, 6 at
    // level 10.
    for (const Case& c : {Case{1, 121}, Case{9, 11}, Case{10, 6}}) {
        // Whatever the game before left in the countdown, a game of a level begins alike.
        startGameAt(c.level);
        // Running frames leaves the countdown part spent; the second start must still give the
        // same first step.
        for (int frame = 0; frame < 50; ++frame) runClassicFrame(0);
        startGameAt(c.level);
        // startGameAt clamps to 9, so level 10 and its countdown from FallDelays[9] are set by
        // hand.
        if (c.level == 10) { // level 10 is only ever reached in play
            game.level = 10;
            game.fallCountdown = FallDelays[9];
        }
        std::vector<int> steps;
        // The second step at twice the interval shows the countdown is reloaded with the same
        // delay after each step.
        for (int frame = 1; steps.size() < 2; ++frame) {
            const int32_t y = game.currentPiece.y;
            runClassicFrame(0);
            if (game.currentPiece.y != y) steps.push_back(frame);
        }
        EXPECT_EQ(steps, (std::vector<int>{c.interval, 2 * c.interval})) << "level " << c.level;
        // Two gravity steps score 1 each.
        EXPECT_EQ(game.score, 2) << "a gravity step scores like Down";
    }
}

TEST_F(ClassicRules, LevelRisesAfterAMinuteOfPlayUpToTen) {
    int rises = 0;
    // 3600 frames is one minute, since the clock advances a second every 60 frames.
    for (int frame = 1; frame <= 3600; ++frame) {
        if (runClassicFrame(0).levelRose) {
            ++rises;
            EXPECT_EQ(frame, 3600);
        }
    }
    EXPECT_EQ(rises, 1);
    EXPECT_EQ(game.level, 2);
    EXPECT_STREQ(game.levelText, "02");
    EXPECT_STREQ(game.timeText, "01:00");

    // At level 10 the timer neither counts frames nor reports a rise.
    game.level = 10;
    game.levelFrames = 0;
    for (int frame = 0; frame < 3600; ++frame) EXPECT_FALSE(tickLevelTimer());
    EXPECT_EQ(game.level, 10);
    EXPECT_EQ(game.levelFrames, 0);
}

TEST_F(ClassicRules, ClockShowsMinutesAndSeconds) {
    struct Case {
        int32_t seconds;
        const char* text; // one second later
    };
    // Minutes are not capped at two digits: 5999 seconds plus one is shown as 100:00.
    for (const Case& c : {Case{0, "00:01"}, Case{59, "01:00"}, Case{5999, "100:00"}}) {
        game.seconds = c.seconds;
        game.secondFrames = 0;
        // 59 ticks leave the seconds unchanged; the 60th advances them and resets secondFrames to
        // 0.
        for (int frame = 0; frame < 59; ++frame) tickClassicClock();
        EXPECT_EQ(game.seconds, c.seconds);
        tickClassicClock();
        EXPECT_STREQ(game.timeText, c.text);
        EXPECT_EQ(game.secondFrames, 0);
    }
}

TEST_F(ClassicRules, ScoreEventsAndSixDigitScores) {
    struct Case {
        int32_t event;
        int32_t points; // at level 3
    };
    game.level = 3;
    // Event 0 scores 1 and event 1 scores 5, independent of level; events 2 to 5 are one to four
    // rows, for example 2 gives 10 x 3 = 30 and 5 gives 120 x 3 = 360; 6 and -1 score nothing.
    for (const Case& c : {Case{0, 1}, Case{1, 5}, Case{2, 30}, Case{5, 360}, Case{6, 0}, Case{-1, 0}}) {
        game.score = 100;
        addClassicScore(c.event);
        EXPECT_EQ(game.score, 100 + c.points) << "event " << c.event;
    }
    // 99999 plus one step gives 100000, and the score text widens to six digits instead of
    // wrapping.
    game.score = 99999;
    addClassicScore(ScoreStepDown);
    EXPECT_STREQ(game.scoreText, "100000");
}

} // namespace
