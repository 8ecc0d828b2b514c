// The keyboard's input step: which key a controller sample gives, sample after sample.
#include "osk/keyboard.h"
#include "osk/keyboard_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned kT = PSP_CTRL_TRIANGLE, kS = PSP_CTRL_SQUARE, kX = PSP_CTRL_CROSS, kO = PSP_CTRL_CIRCLE;
constexpr unsigned kL = PSP_CTRL_LTRIGGER, kR = PSP_CTRL_RTRIGGER;

// One controller sample; a sample written as {kS, 84} sets only x, so the stick's y stays centred
// at 128.
struct Sample {
    unsigned buttons;
    unsigned char x = 128, y = 128;
};

// keys holds one expected result for each sample, in order, with 0 where that sample types
// nothing.
struct Case {
    const char* name;
    std::vector<Sample> samples;
    std::vector<int> keys;
};

TEST(KeyboardInput, SamplesGiveKeys) {
    const Case cases[] = {
        {"stick x thresholds",
         {{kS, 84}, {0}, {kS, 85}, {0}, {kS, 170}, {0}, {kS, 171}},
         {'j', 0, 'm', 0, 'm', 0, 'o'}},
        {"stick y thresholds",
         {{kS, 128, 84}, {0}, {kS, 128, 85}, {0}, {kS, 128, 170}, {0}, {kS, 128, 171}},
         {'d', 0, 'm', 0, 'm', 0, 'u'}},
        {"faces of a cell, Triangle first",
         {{kT, 0, 0}, {0}, {kS, 0, 0}, {0}, {kX, 0, 0}, {0}, {kO, 0, 0}, {0}, {kT | kO, 0, 0}, {0}, {kS | kX, 0, 0}},
         {',', 0, 'a', 0, 'b', 0, 'c', 0, ',', 0, 'a'}},
        {"R held gives the capitals", {{kR | kS, 0, 0}}, {'A'}},
        {"R alone gives nothing and blocks nothing",
         {{kR}, {kR | kS, 0, 0}, {kR}, {kR | kX, 255, 0}},
         {0, 'A', 0, 'H'}},
        {"a held key types once", {{kX, 0, 0}, {kX, 0, 0}, {kX, 0, 0}, {0}, {kX, 0, 0}}, {'b', 0, 0, 0, 'b'}},
        {"Cross while Down is held", {{PSP_CTRL_DOWN}, {PSP_CTRL_DOWN | kX, 0, 0}, {0}, {kX, 0, 0}}, {10, 0, 0, 'b'}},
        {"L switches once a press",
         {{kL}, {kL}, {0}, {kO, 0, 0}, {0}, {kL}, {0}, {kO, 0, 0}},
         {0, 0, 0, '1', 0, 0, 0, 'c'}},
        {"centre cell: space and backspace on every page",
         {{kX}, {0}, {kT}, {0}, {kR | kX}, {0}, {kR | kT}, {0}, {kL}, {0},
          {kX}, {0}, {kT}, {0}, {kR | kX}, {0}, {kR | kT}},
         {' ', 0, 8, 0, ' ', 0, 8, 0, 0, 0, ' ', 0, 8, 0, ' ', 0, 8}},
        {"digits page",
         {{kL}, {0}, {kT, 0, 0}, {0}, {kS, 0, 0}, {0}, {kX, 0, 0}, {0}, {kO, 0, 0}, {0},
          {kX, 255, 255}, {0}, {kO, 255, 255}, {0}, {kO, 128, 0}, {0}, {kS}},
         {0, 0, 0, 0, 0, 0, 0, 0, '1', 0, '0', 0, '9', 0, '2', 0, 0}},
        {"symbols page",
         {{kL}, {0}, {kR | kO, 128, 0}, {0}, {kR | kS}, {0}, {kR | kS, 255, 128}},
         {0, 0, '>', 0, 0, 0, '\\'}},
        {"pad and system buttons",
         {{PSP_CTRL_DOWN}, {0}, {PSP_CTRL_UP}, {0}, {PSP_CTRL_LEFT}, {0}, {PSP_CTRL_RIGHT}, {0}, {PSP_CTRL_SELECT},
          {0}, {PSP_CTRL_START}, {0}, {PSP_CTRL_UP | PSP_CTRL_DOWN}, {0}, {kL | PSP_CTRL_DOWN}},
         {10, 0, 8, 0, 1, 0, 2, 0, 3, 0, 4, 0, 10, 0, 0}},
    };
    // The table's cases depend on the stick thresholds: x or y of 84 or less picks the first
    // column or row, 85 to 170 the middle, and 171 or more the last. So {kS, 84} gives 'j', {kS,
    // 85} gives 'm' and {kS, 171} gives 'o'.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // keyboardState() is shared by every call, so the page (mode) and the buttons remembered
        // from the last sample are cleared before each case. Without this, a page switched by L or
        // a button still held would carry into the next case. The cell is not reset because every
        // sample sets it again.
        KeyboardState& keyboard = keyboardState();
        keyboard.mode = 0;
        keyboard.previousButtons = 0;
        std::vector<int> keys;
        for (const Sample& s : c.samples) keys.push_back(readKeyboardKey(SceCtrlData{0, s.buttons, s.x, s.y, {}}));
        EXPECT_EQ(keys, c.keys);
    }
}

// Nothing is reset here: the first sample leaves Down held, so the second counts as no new press.
TEST(KeyboardInput, TheStickChoosesTheCellOnEverySample) {
    readKeyboardKey(SceCtrlData{0, PSP_CTRL_DOWN, 255, 0, {}});
    readKeyboardKey(SceCtrlData{0, PSP_CTRL_DOWN, 0, 171, {}}); // blocked from typing, but still moves
    // Stick x 0 gives column 0 and y 171 gives row 2, even though no key was typed.
    EXPECT_EQ(keyboardState().column, 0);
    EXPECT_EQ(keyboardState().row, 2);
}

} // namespace
