// The COLOR game's rules on the board, without drawing: groups, the end of moves, the help, scoring, removal and
// refill, the countdown and the level, the cursor under the stick, and the rest after a removal.
#include "game/color_rules.h"

#include "frontend/highscore.h"
#include "pspctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The generator as the game defines it, kept apart so that the board can be foretold from the seed.
struct Generator {
    uint32_t seed;
    uint32_t next() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    }
    int32_t ball() { return 8 + static_cast<int32_t>(next() % 7) % 6; }
};

// A board of 8 rows of 7 characters: a digit d is ball type 8 + d; '*' is type 10 as well and marks the cells that
// a test expects in the group it looks at.
using Board = std::vector<std::string>;
constexpr char kGroup = '*';

void setBoard(const Board& rows) {
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            const char c = rows[row][b];
            boardCell(b, row) = {c == kGroup ? 10 : 8 + (c - '0'), CellPlain};
        }
}

// No two neighbours alike: balls 8 and 9 alternating. Other digits placed on it touch only their own kind.
Board checkerboard() {
    Board rows;
    for (int row = 0; row < kBoardRows; ++row) rows.push_back(row % 2 ? "1010101" : "0101010");
    return rows;
}

Board withCells(Board rows, std::initializer_list<std::pair<int, int>> cells, char c = kGroup) {
    for (auto [b, row] : cells) rows[row][b] = c;
    return rows;
}

std::vector<int32_t> boardTypes() {
    std::vector<int32_t> types;
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) types.push_back(boardCell(b, row).type);
    return types;
}

void placeCursor(ColorGame& g, int b, int row) {
    g.cursorX = static_cast<float>(kBoardX + kBallSize * b);
    g.cursorY = static_cast<float>(kBoardY + kBallSize * row);
    g.cursorColumn = b;
    g.cursorRow = row;
}

class ColorRules : public ::testing::Test {
protected:
    ColorGame g;

    void SetUp() override {
        setGameSeed(1);
        newColorGame(g);
    }
    void TearDown() override { freeAllDebris(); }

    // The rules of one frame in the frame function's order, the stick at rest.
    ColorEvents frame(ButtonMask buttons = 0) {
        beginColorFrame(g);
        if (g.gameOver) return {};
        moveCursor(g, 128, 128);
        markCursorGroup(g);
        return advanceColorGame(g, buttons);
    }
};

TEST_F(ColorRules, ANewGameFillsTheBoardRowByRowFromTheGenerator) {
    g.startLevel = 5;
    setGameSeed(2024);
    newColorGame(g);

    Generator gen{2024};
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            EXPECT_EQ(boardCell(b, row).type, gen.ball()) << b << "," << row;
            EXPECT_EQ(boardCell(b, row).state, CellPlain);
        }
    EXPECT_EQ(g.level, 5);
    EXPECT_EQ(g.timer, 12);
    EXPECT_STREQ(g.scoreText, "00000");
    EXPECT_STREQ(g.levelText, "05");
    EXPECT_STREQ(g.bricksText, "00000");
    EXPECT_STREQ(g.timerText, "012");
    EXPECT_EQ(g.cursorColumn, 3);
    EXPECT_EQ(g.cursorRow, 3);
    EXPECT_FALSE(g.gameOver);
}

TEST_F(ColorRules, MarkGroupMarksExactlyTheConnectedBallsOfOneColour) {
    struct Case {
        const char* name;
        Board board;
        int b, row;
        uint32_t size;
    };
    const Case cases[] = {
        {"2x2 block", withCells(checkerboard(), {{2, 3}, {3, 3}, {2, 4}, {3, 4}}), 3, 4, 4},
        // A snake that doubles back, with a ball of its colour touching it only at a corner, and another far away.
        {"snake",
         withCells(withCells(checkerboard(), {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 3}, {0, 4}}),
                   {{1, 5}, {5, 5}}, '2'),
         0, 4, 9},
        {"single ball", withCells(checkerboard(), {{6, 7}}), 6, 7, 1},
        {"whole board", Board(8, "*******"), 0, 0, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        clearMarks(g);
        markGroup(g, c.b, c.row);
        EXPECT_EQ(g.groupCount, c.size);
        for (int row = 0; row < kBoardRows; ++row)
            for (int b = 0; b < kBoardColumns; ++b)
                EXPECT_EQ(boardCell(b, row).state, c.board[row][b] == kGroup ? CellMarked : CellPlain)
                    << b << "," << row;
    }
}

TEST_F(ColorRules, TheGameEndsWhenNoTwoNeighboursShareAColour) {
    struct Case {
        const char* name;
        Board board;
        bool ended;
    };
    const Case cases[] = {
        {"checkerboard", checkerboard(), true},
        {"one vertical pair", withCells(checkerboard(), {{3, 4}, {3, 5}}), false},
        {"one pair in the last corner", withCells(checkerboard(), {{5, 7}, {6, 7}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard(c.board);
        EXPECT_EQ(noMovesLeft(g), c.ended);
    }

    // A board without a pair ends the game in the next frame, with the score it has.
    setBoard(checkerboard());
    frame();
    EXPECT_TRUE(g.gameOver);
    EXPECT_EQ(g.place, findHighscorePlace(0, 1));
}

TEST_F(ColorRules, AGroupScoresWithTheSquareOfItsSize) {
    const std::pair<uint32_t, uint32_t> cases[] = {{2, 30}, {3, 60}, {4, 100}, {5, 150}, {10, 550}};
    for (auto [n, points] : cases) {
        g.score = 7;
        addGroupScore(g, n);
        EXPECT_EQ(g.score, 7 + points) << n;
        EXPECT_EQ(g.scoreText, std::to_string(100000 + 7 + points).substr(1)) << n;
    }
}

TEST_F(ColorRules, CrossRemovesAVerticalPairAndRefillsOnlyItsColumn) {
    // A second pair far away keeps the game going whatever the refill brings.
    setBoard(withCells(withCells(checkerboard(), {{2, 5}, {2, 6}}), {{5, 0}, {6, 0}}, '3'));
    const std::vector<int32_t> before = boardTypes();
    placeCursor(g, 2, 6);
    for (int i = 0; i < 45; ++i) frame(); // three quarters of a second gone
    ASSERT_EQ(g.timer, 20);
    setGameSeed(77);

    const ColorEvents events = frame(PSP_CTRL_CROSS);

    EXPECT_TRUE(events.removed);
    // Each burst ball takes two draws for its flight; then the two new balls come in at the top.
    Generator gen{77};
    for (int i = 0; i < 4; ++i) gen.next();
    const int32_t top0 = gen.ball(), top1 = gen.ball();
    const std::vector<int32_t> after = boardTypes();
    for (int row = 0; row < kBoardRows; ++row)
        for (int b = 0; b < kBoardColumns; ++b) {
            int32_t expected = before[row * 7 + b];
            if (b == 2) {
                if (row == 0) expected = top0;
                else if (row == 1) expected = top1;
                else if (row < 7) expected = before[(row - 2) * 7 + b];
            }
            EXPECT_EQ(after[row * 7 + b], expected) << b << "," << row;
            EXPECT_EQ(boardCell(b, row).state, CellPlain);
        }
    EXPECT_EQ(g.bricks, 2);
    EXPECT_STREQ(g.bricksText, "00002");
    EXPECT_EQ(g.score, 30u);

    // The countdown starts again but keeps its frames: the next second comes after 14 frames, not 60.
    EXPECT_EQ(g.timer, 20);
    for (int i = 0; i < 14; ++i) frame();
    EXPECT_EQ(g.timer, 19);
    EXPECT_STREQ(g.timerText, "019");
}

TEST_F(ColorRules, AGroupAlongTheTopRowIsRemovedRefilledAndScoredOnce) {
    // Three balls in a row along the top edge, a pair far away to keep the game going.
    setBoard(withCells(withCells(checkerboard(), {{1, 0}, {2, 0}, {3, 0}}), {{0, 7}, {1, 7}}, '3'));
    const std::vector<int32_t> before = boardTypes();
    placeCursor(g, 2, 0);
    setGameSeed(9);

    ASSERT_TRUE(frame(PSP_CTRL_CROSS).removed);
    // Three bursts of two draws each, then the three new balls, left to right.
    Generator gen{9};
    for (int i = 0; i < 6; ++i) gen.next();
    std::vector<int32_t> expected = before;
    for (int b = 1; b <= 3; ++b) expected[b] = gen.ball();
    EXPECT_EQ(boardTypes(), expected);
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(boardCell(b, 0).state, CellPlain) << b;
    EXPECT_EQ(g.bricks, 3);
    EXPECT_EQ(g.score, 60u);
    // The rest goes by without another removal or another score.
    for (int f = 0; f < kCrossRest; ++f) frame();
    EXPECT_EQ(g.bricks, 3);
    EXPECT_EQ(g.score, 60u);
}

TEST_F(ColorRules, CrossRemovesOnceWithin30Frames) {
    const Board board = withCells(withCells(checkerboard(), {{0, 7}, {1, 7}}), {{5, 6}, {6, 6}, {5, 7}, {6, 7}}, '3');
    setBoard(board);
    placeCursor(g, 3, 3);
    frame(PSP_CTRL_CROSS);
    EXPECT_EQ(g.bricks, 0) << "a single ball stays";
    EXPECT_EQ(g.selectWait, 0) << "and starts no rest";

    placeCursor(g, 6, 7);
    setGameSeed(5);
    EXPECT_TRUE(frame(PSP_CTRL_CROSS).removed);
    EXPECT_EQ(g.bricks, 4);
    EXPECT_EQ(g.score, 100u) << "a 2x2 block counts 4 balls";
    // Four bursts of two draws each, then the new balls row by row.
    Generator gen{5};
    for (int i = 0; i < 8; ++i) gen.next();
    for (auto [b, row] : {std::pair{5, 0}, {6, 0}, {5, 1}, {6, 1}}) EXPECT_EQ(boardCell(b, row).type, gen.ball());

    // Removed at frame 0; a press in frame 10 is refused and does not restart the rest, frame 29 is still too
    // early, frame 30 removes.
    placeCursor(g, 0, 7);
    for (int f = 1; f <= 30; ++f) {
        setBoard(board); // the same pair under the cursor whatever the refill brought
        const bool press = f == 10 || f == 29 || f == 30;
        const ColorEvents events = frame(press ? ButtonMask{PSP_CTRL_CROSS} : 0);
        EXPECT_EQ(events.removed, f == 30) << f;
    }
    EXPECT_EQ(g.bricks, 6);
}

TEST_F(ColorRules, TriangleMovesTheCursorOntoTheLowestRightmostGroupFor500Points) {
    struct Case {
        const char* name;
        Board board;
        uint32_t score;
        int b, row;
        uint32_t scoreAfter;
    };
    const Board twoRows = withCells(withCells(checkerboard(), {{0, 7}, {1, 7}}), {{5, 6}, {6, 6}}, '2');
    const Board columnPair = withCells(withCells(checkerboard(), {{4, 6}, {4, 7}}), {{0, 7}, {1, 7}}, '2');
    const Case cases[] = {
        {"499 points", twoRows, 499, 3, 3, 499},
        {"lowest row first", twoRows, 500, 1, 7, 0},
        {"rightmost in the row", columnPair, 650, 4, 7, 150},
        {"up to the top row", withCells(checkerboard(), {{5, 0}, {6, 0}}), 500, 6, 0, 0},
        {"no group at all", checkerboard(), 900, 3, 3, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newColorGame(g);
        setBoard(c.board);
        g.score = c.score;
        addGroupScore(g, 0);
        markCursorGroup(g);
        advanceColorGame(g, PSP_CTRL_TRIANGLE);
        EXPECT_EQ(g.cursorColumn, c.b);
        EXPECT_EQ(g.cursorRow, c.row);
        EXPECT_FLOAT_EQ(g.cursorX, 128.0f + 32 * c.b);
        EXPECT_FLOAT_EQ(g.cursorY, 8.0f + 32 * c.row);
        EXPECT_EQ(g.score, c.scoreAfter);
        EXPECT_EQ(g.scoreText, std::to_string(100000 + c.scoreAfter).substr(1));
        EXPECT_EQ(g.helpWait, 300) << "the rest starts whether or not the help found anything";
        EXPECT_EQ(g.bricks, 0) << "the group is not removed";
    }

    // During the rest Triangle does nothing.
    setBoard(twoRows);
    g.score = 1000;
    frame(PSP_CTRL_TRIANGLE);
    EXPECT_EQ(g.score, 1000u);
    EXPECT_EQ(g.helpWait, 299);
}

TEST_F(ColorRules, TheCountdownDependsOnTheLevel) {
    const std::tuple<int, int, const char*> cases[] = {{1, 20, "020"}, {2, 18, "018"}, {9, 4, "004"}, {10, 2, "002"}};
    for (auto [level, seconds, text] : cases) {
        g.level = level;
        resetColorTimer(g);
        EXPECT_EQ(g.timer, seconds) << level;
        EXPECT_STREQ(g.timerText, text) << level;
    }
}

TEST_F(ColorRules, RunningOutOfTimeEndsTheGameAndCrossDoesNothingThen) {
    setBoard(withCells(checkerboard(), {{3, 3}, {4, 3}}));
    g.level = 10;
    resetColorTimer(g);
    for (int f = 1; f < 120; ++f) frame();
    EXPECT_EQ(g.timer, 1);
    frame(PSP_CTRL_CROSS);
    EXPECT_TRUE(g.gameOver);
    EXPECT_EQ(g.timer, 0);
    EXPECT_EQ(g.bricks, 0);
    EXPECT_EQ(g.place, findHighscorePlace(0, 1));
}

TEST_F(ColorRules, TheLevelRisesEvery3600FramesUpTo10) {
    setBoard(withCells(checkerboard(), {{3, 3}, {4, 3}}));
    g.levelFrames = 3599;
    const int timer = g.timer;
    EXPECT_TRUE(frame().levelRose);
    EXPECT_EQ(g.level, 2);
    EXPECT_STREQ(g.levelText, "02");
    EXPECT_EQ(g.levelFrames, 0);
    EXPECT_EQ(g.timer, timer) << "a new level leaves the running countdown alone";

    g.level = 10;
    g.levelFrames = 3599;
    EXPECT_FALSE(frame().levelRose);
    EXPECT_EQ(g.level, 10);
    EXPECT_EQ(g.levelFrames, 0);
}

TEST_F(ColorRules, TheStickHasADeadZoneFrom104To152) {
    const std::pair<uint8_t, float> cases[] = {
        {128, 0.0f}, {152, 0.0f}, {153, 25.0f / 255 * 4}, {104, 0.0f}, {103, -25.0f / 255 * 4},
        {255, 127.0f / 255 * 4}, {0, -128.0f / 255 * 4},
    };
    for (auto [v, movement] : cases) {
        placeCursor(g, 3, 3);
        moveCursor(g, v, v);
        EXPECT_FLOAT_EQ(g.stickDX, movement) << int(v);
        EXPECT_FLOAT_EQ(g.stickDY, movement) << int(v);
        EXPECT_FLOAT_EQ(g.cursorX, 224.0f + movement) << int(v);
        EXPECT_FLOAT_EQ(g.cursorY, 104.0f + movement) << int(v);
    }
}

TEST_F(ColorRules, TheCursorStaysOnTheBoard) {
    struct Case {
        uint8_t x, y;
        float cursorX, cursorY;
        int b, row;
    };
    const Case cases[] = {
        {255, 128, 320, 104, 6, 3},
        {0, 128, 128, 104, 0, 3},
        {128, 255, 224, 232, 3, 7},
        {128, 0, 224, 8, 3, 0},
        {0, 255, 128, 232, 0, 7},
    };
    for (const Case& c : cases) {
        placeCursor(g, 3, 3);
        for (int f = 0; f < 200; ++f) {
            moveCursor(g, c.x, c.y);
            ASSERT_TRUE(g.cursorColumn >= 0 && g.cursorColumn < 7 && g.cursorRow >= 0 && g.cursorRow < 8) << f;
        }
        EXPECT_FLOAT_EQ(g.cursorX, c.cursorX);
        EXPECT_FLOAT_EQ(g.cursorY, c.cursorY);
        EXPECT_EQ(g.cursorColumn, c.b);
        EXPECT_EQ(g.cursorRow, c.row);
    }
}

} // namespace
