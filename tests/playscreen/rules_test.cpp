// The rules both games stand on, without drawing: the generator, the column collapse, the debris and the name entry.
#include "frontend/highscore.h"
#include "game/debris.h"
#include "game/game_over.h"
#include "game/play_screen.h"
#include "gfx/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Generator, DealsTheSameFromTheSameSeed) {
    setGameSeed(0);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(random7());
    EXPECT_EQ(draws, (std::vector<int32_t>{0, 0, 0, 5, 5}));
    setGameSeed(0);
    EXPECT_EQ(random1024(), 0.0f);
}

TEST(Generator, Random1024CoversWholeNumbersFrom0To1023) {
    setGameSeed(12345);
    float lowest = 1024.0f;
    float highest = -1.0f;
    for (int i = 0; i < 50000; ++i) {
        const float r = random1024();
        ASSERT_EQ(r, static_cast<float>(static_cast<int>(r)));
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 1023.0f);
}

// One column of the grid written as a string, row 0 first: a letter is a plain cell of that type (a = 1), an upper-
// case letter a marked cell, '.' an empty plain cell.
void fillColumn(int column, const std::string& cells) {
    for (int row = 0; row < kGridRows; ++row) {
        const char c = row < int(cells.size()) ? cells[row] : '.';
        if (c == '.')
            gridCell(column, row) = {0, CellPlain};
        else if (c >= 'a')
            gridCell(column, row) = {c - 'a' + 1, CellPlain};
        else
            gridCell(column, row) = {c - 'A' + 1, CellMarked};
    }
}

std::string readColumn(int column) {
    std::string cells;
    for (int row = 0; row < kGridRows; ++row) {
        const GridCell& cell = gridCell(column, row);
        if (cell.type == 0 && cell.state == CellPlain)
            cells += '.';
        else
            cells += char((cell.state == CellPlain ? 'a' : 'A') + cell.type - 1);
    }
    return cells;
}

TEST(CollapseColumns, MarkedCellsGoAndTheRestSinkWithinTheRowsInUse) {
    struct Case {
        const char* name;
        std::string before, after; // 20 rows, row 0 first
    };
    const Case cases[] = {
        // Rows 3 and 5 marked in a well of 16 rows: rows 0 to 2 drop two, row 4 drops one, rows 6 to 15 stay.
        {"rows 3 and 5", "abcDeFghijklmnopqrst", "..abceghijklmnopqrst"},
        {"full column", "ABCDEFGHIJKLMNOPqrst", "................qrst"},
        {"nothing marked", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"empty cells keep their places in the order", "..a.bC.dE..fghijklmn", "....a.b.d..fghijklmn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int column = 0; column < kGridColumns; ++column) fillColumn(column, c.before);
        collapseColumns(14, 16);
        EXPECT_EQ(readColumn(3), c.before); // outside the well: untouched
        EXPECT_EQ(readColumn(4), c.after);
        EXPECT_EQ(readColumn(17), c.after);
        EXPECT_EQ(readColumn(18), c.before);
    }
}

std::vector<Debris> flyingDebris() {
    std::vector<Debris> list;
    for (const Debris* d = firstDebris(); d; d = d->next) list.push_back(*d);
    return list;
}

TEST(Debris, FliesFadesAndIsFreedTheUpdateAfterItLeavesTheScreen) {
    freeAllDebris();
    // From seed 0 the two speeds are 0 / 256 - 2 and 988 / 256 - 2.
    setGameSeed(0);
    spawnDebris(200, 100, 3, 16.0f);
    setGameSeed(0);
    spawnDebris(-15, 100, 9, 32.0f); // still inside, but one step left takes it out
    auto list = flyingDebris();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].vx, -2.0f);
    EXPECT_EQ(list[0].vy, 1.859375f);
    EXPECT_EQ(list[0].alpha, 255);
    EXPECT_EQ(list[1].textureId, 9);
    EXPECT_EQ(list[1].size, 32.0f);

    updateDebris();
    list = flyingDebris();
    ASSERT_EQ(list.size(), 2u); // the second is now off screen and is drawn there once more
    EXPECT_EQ(list[0].x, 198.0f);
    EXPECT_FLOAT_EQ(list[0].y, 101.859375f);
    EXPECT_FLOAT_EQ(list[0].vy, 1.909375f);
    EXPECT_EQ(list[0].alpha, 254);
    EXPECT_EQ(list[1].x, -17.0f);

    updateDebris();
    list = flyingDebris();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].textureId, 3);
    EXPECT_EQ(list[0].x, 196.0f);
    EXPECT_FLOAT_EQ(list[0].y, 103.76875f);
    EXPECT_EQ(list[0].alpha, 253);

    // A record spawned after the tail was freed joins the list behind the survivor.
    spawnDebris(10, 10, 5, 16.0f);
    list = flyingDebris();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].textureId, 5);
    freeAllDebris();
    EXPECT_EQ(firstDebris(), nullptr);
}

TEST(FadeStep, DarkensOneStepAFrameTo96) {
    int32_t fade = 255;
    EXPECT_EQ(fadeStep(fade), 0xFEFEFEFEu);
    int frames = 1;
    while (fade > 96) {
        fadeStep(fade);
        ++frames;
    }
    EXPECT_EQ(frames, 159);
    EXPECT_EQ(fadeStep(fade), 0x60606060u);
    uint8_t small = 97;
    EXPECT_EQ(fadeStep(small), 0x60606060u);
    EXPECT_EQ(small, 96);
}

// Frames of the game-over screen, from 1, with the buttons down in each as a list of [from, to] ranges; the first
// frame that takes buttons is the first after the first second (frame 61) that follows 20 frames with none down.
TEST(GameOverWait, TheFirstSecondThenAQuietStretch) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> down;
        int firstTaking;
    };
    // A mash as the stack tops out and on: 5 frames down, 3 up, from frame 1 to frame last.
    const auto mash = [](int last) {
        std::vector<std::pair<int, int>> down;
        for (int from = 1; from <= last; from += 8) down.push_back({from, std::min(from + 4, last)});
        return down;
    };
    const Case cases[] = {
        {"nothing down", {}, 61},
        {"let go 20 frames before the second ends", {{1, 40}}, 61},
        {"let go 19 frames before", {{1, 41}}, 62},
        {"a tap in the second's last frame", {{60, 60}}, 81},
        {"held on past the second", {{1, 100}}, 121},
        {"a tap within the quiet stretch starts it again", {{50, 50}, {65, 65}}, 86},
        {"a mash far beyond the second", mash(300), 321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto downIn = [&](int frame) {
            for (const auto& [from, to] : c.down)
                if (frame >= from && frame <= to) return true;
            return false;
        };
        int32_t waited = 0;
        int frame = 1;
        while (frame < 1000 && gameOverWaitStep(waited, downIn(frame))) ++frame;
        EXPECT_EQ(frame, c.firstTaking);
        // Once over, the wait stays over, whatever is held.
        EXPECT_FALSE(gameOverWaitStep(waited, true));
        EXPECT_FALSE(gameOverWaitStep(waited, false));
    }
}

class NameEntryTest : public ::testing::Test {
protected:
    void SetUp() override { loadHighscores(dir_.path().c_str()); }
    TempDir dir_;
};

TEST_F(NameEntryTest, KeysTypeMoveAndConfirm) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* typed;
        int cursor;
    };
    const Case cases[] = {
        {"a letter, upper-cased", {'b'}, "BAA", 1},
        {"typing goes on overwriting the last", {'b', '7', 'z', 'Q'}, "B7Q", 2},
        {"Right stops at the last", {2, 2, 2}, "AAA", 2},
        {"Left stops at the first", {2, 1, 1}, "AAA", 0},
        {"back to fix a letter", {'x', 'y', 1, 'k'}, "XKA", 2},
        {"other codes change nothing", {'.', ' ', 8, 3, 4, '@', 0}, "AAA", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameEntry entry;
        ASSERT_TRUE(startNameEntry(entry, 4321, 2));
        for (int key : c.keys) EXPECT_FALSE(typeNameKey(entry, key, 0));
        EXPECT_STREQ(entry.entry.name, c.typed);
        EXPECT_EQ(entry.cursor, c.cursor);
        EXPECT_FALSE(entry.armed);
    }

    NameEntry entry;
    ASSERT_TRUE(startNameEntry(entry, 4321, 2));
    EXPECT_FALSE(startNameEntry(entry, 1, 9)); // already set up: left alone
    EXPECT_EQ(entry.entry.score, 4321u);
    typeNameKey(entry, 'k', 1);
    EXPECT_TRUE(typeNameKey(entry, 10, 1));
    EXPECT_TRUE(entry.armed);
    EXPECT_EQ(entry.cursor, 0);
    const HighscoreEntry stored = highscoreEntry(2, 1);
    EXPECT_EQ(stored.score, 4321u);
    EXPECT_STREQ(stored.name, "KAA");
}

} // namespace
