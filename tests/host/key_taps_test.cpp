// Keys as the console's controller sees them: a timeline of what the keys hold, in milliseconds, becomes a timeline
// of one-frame taps (and of what passes through held), frame by frame.
#include "input/key_taps.h"

#include "input/input_script.h"
#include "pspctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Held {
    uint32_t ms;
    uint32_t buttons;
    uint8_t x = 128, y = 128;
};

// A time in which the window thread is kept from running (a loaded machine): the events of that time are taken
// together at its end.
struct Stall {
    uint32_t from, to;
};

// Runs the key timeline against vertical blanks every 1/60 s (frame k at k * 1000 / 60 ms), with the window thread
// taking each event when it comes (unless stalled) and looking for repeats after its events and when one is due, as
// the window does. Returns the console's timeline as the input-script lines of its changes, so that a failure reads
// as a replay would.
std::string consoleTimeline(const std::vector<Held>& keys, int frames, TapSettings settings = {},
                            std::vector<Stall> stalls = {}) {
    KeyTaps taps(settings, PSP_CTRL_RTRIGGER);
    std::string lines;
    device::PadState last{0xffffffffu, 0, 0};
    size_t next = 0;
    std::optional<uint32_t> due;
    int k = 0;
    for (uint32_t ms = 0; k < frames; ++ms) {
        const bool stalled =
            std::any_of(stalls.begin(), stalls.end(), [ms](const Stall& s) { return ms >= s.from && ms < s.to; });
        if (!stalled && ((next < keys.size() && keys[next].ms <= ms) || (due && *due <= ms))) {
            for (; next < keys.size() && keys[next].ms <= ms; ++next)
                taps.hold({keys[next].buttons, keys[next].x, keys[next].y}, ms);
            taps.repeat(ms, due);
        }
        for (; k < frames && static_cast<uint32_t>(k * 1000 / 60) == ms; ++k) {
            const device::PadState pad = taps.frame();
            if (pad.buttons != last.buttons || pad.x != last.x || pad.y != last.y)
                lines += formatPadLine(k, pad) + "\n";
            last = pad;
        }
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
        {"three instant taps 0.4 s apart: three taps",
         {{20, PSP_CTRL_DOWN}, {20, 0}, {420, PSP_CTRL_DOWN}, {420, 0}, {820, PSP_CTRL_DOWN}, {820, 0}}, 55,
         "0 - 128 128\n2 DOWN 128 128\n3 - 128 128\n26 DOWN 128 128\n27 - 128 128\n"
         "50 DOWN 128 128\n51 - 128 128\n"},
        {"Down and Up alternating, 80 ms each, 0.4 s apart: a tap each",
         {{20, PSP_CTRL_DOWN}, {100, 0}, {420, PSP_CTRL_UP}, {500, 0}, {820, PSP_CTRL_DOWN}, {900, 0}}, 55,
         "0 - 128 128\n2 DOWN 128 128\n3 - 128 128\n26 UP 128 128\n27 - 128 128\n"
         "50 DOWN 128 128\n51 - 128 128\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleTimeline(c.keys, c.frames), c.console) << c.what;
}

// On a loaded machine the window thread may be kept waiting past a key's repeat: a key let go meanwhile still taps
// once, and one that went down and up meanwhile taps once when the thread runs again.
TEST(KeyTaps, AWindowThreadKeptWaitingNeitherDoublesNorLosesATap) {
    struct Case {
        const char* what;
        std::vector<Held> keys;
        Stall stall;
        const char* console;
    } cases[] = {
        {"an 80 ms press whose release is seen 300 ms late", {{20, PSP_CTRL_DOWN}, {100, 0}}, {30, 330},
         "0 - 128 128\n2 DOWN 128 128\n3 - 128 128\n"},
        {"a press and release both seen late", {{20, PSP_CTRL_DOWN}, {100, 0}}, {10, 300},
         "0 - 128 128\n18 DOWN 128 128\n19 - 128 128\n"},
        {"a key held through the stall taps again once it is seen held", {{20, PSP_CTRL_DOWN}, {600, 0}}, {30, 400},
         "0 - 128 128\n2 DOWN 128 128\n3 - 128 128\n24 DOWN 128 128\n25 - 128 128\n33 DOWN 128 128\n"
         "34 - 128 128\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleTimeline(c.keys, 40, {}, {c.stall}), c.console) << c.what;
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
    std::optional<uint32_t> due;
    EXPECT_FALSE(taps.repeat(5000, due));
    EXPECT_FALSE(due);
    EXPECT_EQ(taps.frame().buttons, 0u);
    EXPECT_EQ(taps.frame().buttons, 0u);
}

} // namespace
