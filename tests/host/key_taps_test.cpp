// Keys as the console's controller sees them: a timeline of what the keys hold, in milliseconds, becomes a timeline
// of one-frame taps (and of what passes through held), frame by frame.
#include "key_taps.h"

#include "input_script.h"
#include "pspctrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Held {
    uint32_t ms;
    uint32_t buttons;
    uint8_t x = 128, y = 128;
};

// Runs the key timeline against vertical blanks every 1/60 s (frame k at k * 1000 / 60 ms) and returns the console's
// timeline as the input-script lines of its changes, so that a failure reads as a replay would.
std::string consoleTimeline(const std::vector<Held>& keys, int frames, TapSettings settings = {}) {
    KeyTaps taps(settings, PSP_CTRL_RTRIGGER);
    std::string lines;
    device::PadState last{0xffffffffu, 0, 0};
    size_t next = 0;
    for (int k = 0; k < frames; ++k) {
        const uint32_t ms = static_cast<uint32_t>(k * 1000 / 60);
        for (; next < keys.size() && keys[next].ms <= ms; ++next)
            taps.hold({keys[next].buttons, keys[next].x, keys[next].y}, keys[next].ms);
        const device::PadState pad = taps.frame(ms);
        if (pad.buttons != last.buttons || pad.x != last.x || pad.y != last.y) lines += formatPadLine(k, pad) + "\n";
        last = pad;
    }
    return lines;
}

TEST(KeyTaps, KeyTimelinesBecomeTheConsolesTimeline) {
    struct Case {
        const char* what;
        std::vector<Held> keys;
        int frames;
        const char* console;
    } cases[] = {
        {"a key down and up within one frame is one tap", {{20, PSP_CTRL_CROSS}, {25, 0}}, 6,
         "0 - 128 128\n2 CROSS 128 128\n3 - 128 128\n"},
        {"a 116 ms tap: one tap at the next vertical blank", {{20, PSP_CTRL_LEFT}, {136, 0}}, 20,
         "0 - 128 128\n2 LEFT 128 128\n3 - 128 128\n"},
        {"a 160 ms press: still one tap", {{20, PSP_CTRL_LEFT}, {180, 0}}, 20,
         "0 - 128 128\n2 LEFT 128 128\n3 - 128 128\n"},
        {"a 1 s hold: a tap, another after 200 ms, then every 150 ms", {{20, PSP_CTRL_LEFT}, {1020, 0}}, 70,
         "0 - 128 128\n2 LEFT 128 128\n3 - 128 128\n"
         "14 LEFT 128 128\n15 - 128 128\n23 LEFT 128 128\n24 - 128 128\n32 LEFT 128 128\n33 - 128 128\n"
         "41 LEFT 128 128\n42 - 128 128\n50 LEFT 128 128\n51 - 128 128\n59 LEFT 128 128\n60 - 128 128\n"},
        {"two keys overlapping: a tap each, in the order they went down",
         {{20, PSP_CTRL_CROSS}, {30, PSP_CTRL_CROSS | PSP_CTRL_RIGHT}, {90, PSP_CTRL_RIGHT}, {120, 0}}, 10,
         "0 - 128 128\n2 CROSS 128 128\n3 - 128 128\n4 RIGHT 128 128\n5 - 128 128\n"},
        {"the same key twice within one frame: two taps", {{20, PSP_CTRL_UP}, {22, 0}, {25, PSP_CTRL_UP}, {28, 0}}, 8,
         "0 - 128 128\n2 UP 128 128\n3 - 128 128\n4 UP 128 128\n5 - 128 128\n"},
        {"R is held through, a face button tapped while it is held",
         {{20, PSP_CTRL_RTRIGGER}, {60, PSP_CTRL_RTRIGGER | PSP_CTRL_CROSS}, {90, PSP_CTRL_RTRIGGER}, {130, 0}}, 10,
         "0 - 128 128\n2 R 128 128\n4 R+CROSS 128 128\n5 R 128 128\n8 - 128 128\n"},
        {"a stick key is held through", {{20, 0, 0, 128}, {300, 0}}, 25, "0 - 128 128\n2 - 0 128\n18 - 128 128\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleTimeline(c.keys, c.frames), c.console) << c.what;
}

TEST(KeyTaps, NotResponsiveHandsTheKeysOverHeld) {
    TapSettings console;
    console.responsive = false;
    EXPECT_EQ(consoleTimeline({{20, PSP_CTRL_LEFT}, {180, 0}}, 20, console), "0 - 128 128\n2 LEFT 128 128\n11 - 128 128\n");
}

TEST(KeyTaps, NothingIsOwedAfterTheConsoleStoodStill) {
    KeyTaps taps(TapSettings{}, PSP_CTRL_RTRIGGER);
    taps.hold({PSP_CTRL_CROSS, 128, 128}, 0);
    taps.releaseAll();
    EXPECT_EQ(taps.frame(17).buttons, 0u);
    EXPECT_EQ(taps.frame(5000).buttons, 0u);
}

} // namespace
