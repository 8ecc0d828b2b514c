/*
 * Tests the text form of recorded input. parseInputScript turns a script into a start tick and a
 * list of pad changes, with errors naming the line. PadTimeline answers the pad state at any
 * frame. formatPadLine writes lines that parse back to the same state.
 */
#include "input/input_script.h"

#include "pspctrl.h"

#include <gtest/gtest.h>

namespace {

// Frame 19 still holds START from frame 10. At frame 40, the line "30 -" has cleared the buttons,
// but the stick stays at 0 255, because a line without X and Y leaves the stick as it was. A #
// starts a comment, even after the buttons.
TEST(InputScript, TimelineKeepsTheStickUntilALineChangesIt) {
    std::string error;
    auto script = parseInputScript("TICK 5000\n"
                                   "# start, then cross with the stick pushed\n"
                                   "0 -\n"
                                   "10 START        # held\n"
                                   "20 CROSS+LEFT 0 255\n"
                                   "30 -\n",
                                   error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->startTick, 5000u);
    PadTimeline timeline(script->changes);
    struct Case {
        uint64_t frame;
        uint32_t buttons;
        int x, y;
    } cases[] = {{0, 0, 128, 128},
                 {10, PSP_CTRL_START, 128, 128},
                 {19, PSP_CTRL_START, 128, 128},
                 {20, PSP_CTRL_CROSS | PSP_CTRL_LEFT, 0, 255},
                 {40, 0, 0, 255}};
    for (const Case& c : cases) {
        const device::PadState p = timeline.at(c.frame);
        EXPECT_EQ(p.buttons, c.buttons) << "frame " << c.frame;
        EXPECT_EQ(p.x, c.x) << "frame " << c.frame;
        EXPECT_EQ(p.y, c.y) << "frame " << c.frame;
    }
}

TEST(InputScript, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 -\n5 JUMP\n", "line 2: unknown button 'JUMP'"},
        {"x START\n", "line 1: frame 'x' is not a whole number"},
        {"5 START\n4 -\n", "line 2: frames must not go backwards"},
        {"1 CROSS 300 0\n", "line 1: stick X and Y are numbers from 0 to 255"},
        {"1 CROSS 12\n", "line 1: expected FRAME BUTTONS [X Y]"},
        {"1 -\nTICK 5\n", "line 2: TICK must come first, and once"},
        {"1 CROSS+\n", "line 1: unknown button ''"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScript, RecordedLinesReadBackTheSame) {
    const device::PadState pad{PSP_CTRL_TRIANGLE | PSP_CTRL_HOLD | PSP_CTRL_SELECT, 7, 250};
    const std::string line = formatPadLine(42, pad);
    // Buttons come out in a fixed order, not the order in which they were ORed.
    EXPECT_EQ(line, "42 SELECT+TRIANGLE+HOLD 7 250");
    std::string error;
    auto script = parseInputScript(line, error);
    ASSERT_TRUE(script) << error;
    // The script's only change is at frame 42, so that frame reads it back.
    const device::PadState back = PadTimeline(script->changes).at(42);
    EXPECT_EQ(back.buttons, pad.buttons);
    EXPECT_EQ(back.x, 7);
    EXPECT_EQ(back.y, 250);
}

} // namespace
