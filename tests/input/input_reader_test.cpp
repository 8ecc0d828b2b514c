// The input reader against a scripted latch and clock: presses, repeats at their interval, short and long releases.
#include "fake_controller.h"
#include "platform/input_reader.h"

#include <pspctrl.h>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

constexpr u64 kFrameMicros = 16667; // one vertical blank

struct TimedEvent {
    int kind;
    ButtonMask buttons;
    u64 atMicros; // since the test began
    bool operator==(const TimedEvent&) const = default;
};

void PrintTo(const TimedEvent& e, std::ostream* os) {
    *os << "{kind " << e.kind << ", buttons 0x" << std::hex << e.buttons << std::dec << ", at " << e.atMicros << "}";
}

class InputReaderTest : public testing::Test {
protected:
    void SetUp() override {
        fake::reset();
        reader = new InputReader;
        start = fake::currentTick();
    }
    // The hold state belongs to the whole game, so every test leaves it idle: a press and a release always end there.
    void TearDown() override {
        InputEvent e{};
        fake::setButtons(0);
        reader->read(e);
        fake::setButtons(PSP_CTRL_CROSS);
        reader->read(e);
        fake::setButtons(0);
        reader->read(e);
        delete reader;
    }

    // One frame: the clock moves on by a vertical blank, then the reader reads once.
    void frame() {
        fake::advanceMicros(kFrameMicros);
        readNow();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void readNow() {
        InputEvent e{-1, 0xDEADBEEF};
        if (reader->read(e)) events.push_back({e.kind, e.buttons, fake::currentTick() - start});
        else EXPECT_EQ(e.buttons, 0xDEADBEEF) << "no event, no change";
    }
    std::vector<int> kinds() const {
        std::vector<int> k;
        for (const TimedEvent& e : events) k.push_back(e.kind);
        return k;
    }

    InputReader* reader = nullptr;
    u64 start = 0;
    std::vector<TimedEvent> events;
};

TEST_F(InputReaderTest, SamplesTheControllerInAnalogueMode) {
    EXPECT_EQ(fake::samplingCycle(), 0);
    EXPECT_EQ(fake::samplingMode(), PSP_CTRL_MODE_ANALOG);
}

TEST_F(InputReaderTest, RepeatsEveryIntervalAndTellsShortFromLongPresses) {
    struct Case {
        u64 holdMicros;
        int repeats;
        int release;
    };
    const Case cases[] = {
        {100000, 0, ShortRelease},
        {600000, 2, ShortRelease},
        {900000, 3, ShortRelease},
        {1100000, 4, LongRelease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdMicros);
        events.clear();
        start = fake::currentTick();
        fake::setButtons(PSP_CTRL_CROSS);
        readNow();
        while (fake::currentTick() - start + kFrameMicros <= c.holdMicros) frame();
        fake::setButtons(0);
        frame();

        std::vector<int> expected{Press};
        expected.insert(expected.end(), c.repeats, Repeat);
        expected.push_back(c.release);
        ASSERT_EQ(kinds(), expected);
        for (const TimedEvent& e : events) EXPECT_EQ(e.buttons, PSP_CTRL_CROSS);
        // A repeat fires at the first read at or after its due time, one interval after the previous event.
        for (int i = 1; i <= c.repeats; ++i) {
            const u64 due = events[i - 1].atMicros + 250000;
            EXPECT_GE(events[i].atMicros, due) << "repeat " << i;
            EXPECT_LT(events[i].atMicros, due + kFrameMicros) << "repeat " << i;
        }
    }
}

TEST_F(InputReaderTest, ANewIntervalStartsAfterTheRepeatAlreadyDue) {
    fake::setButtons(PSP_CTRL_UP);
    readNow();
    reader->setRepeatDelay(150);
    frames(20); // the first repeat keeps its 250 ms
    ASSERT_EQ(kinds(), (std::vector<int>{Press, Repeat}));
    EXPECT_GE(events[1].atMicros, 250000u);
    frames(10);
    ASSERT_EQ(kinds(), (std::vector<int>{Press, Repeat, Repeat}));
    EXPECT_GE(events[2].atMicros - events[1].atMicros, 150000u);
    EXPECT_LT(events[2].atMicros - events[1].atMicros, 150000u + kFrameMicros);
}

TEST_F(InputReaderTest, AStallWithAButtonHeldGivesOneRepeatNotABurst) {
    fake::setButtons(PSP_CTRL_DOWN);
    readNow();
    fake::advanceMicros(1000000); // the game stood still for a second
    readNow();
    frames(15); // the next repeat comes an interval after the late one, at the 15th frame
    fake::setButtons(0);
    frame();
    EXPECT_EQ(events, (std::vector<TimedEvent>{{Press, PSP_CTRL_DOWN, 0},
                                               {Repeat, PSP_CTRL_DOWN, 1000000},
                                               {Repeat, PSP_CTRL_DOWN, 1000000 + 15 * kFrameMicros},
                                               {ShortRelease, PSP_CTRL_DOWN, 1000000 + 16 * kFrameMicros}}));
}

TEST_F(InputReaderTest, ATapBetweenTwoReadsIsAPressOnly) {
    fake::setButtons(PSP_CTRL_CROSS);
    fake::advanceMicros(5000);
    fake::setButtons(0);
    frames(60);
    // The press reports the buttons down at the read: none.
    EXPECT_EQ(events, (std::vector<TimedEvent>{{Press, 0, 5000 + kFrameMicros}}))
        << "the release was in the same latch; nothing follows while no button is down";

    // The next press starts afresh.
    events.clear();
    fake::setButtons(PSP_CTRL_CIRCLE);
    frame();
    fake::setButtons(0);
    frame();
    EXPECT_EQ(kinds(), (std::vector<int>{Press, ShortRelease}));
    EXPECT_EQ(events[1].buttons, PSP_CTRL_CIRCLE);
}

TEST_F(InputReaderTest, ASecondButtonRestartsThePress) {
    fake::setButtons(PSP_CTRL_CROSS);
    frame();
    frames(66); // four repeats: releasing now would be long
    fake::setButtons(PSP_CTRL_CROSS | PSP_CTRL_LEFT);
    frame();
    fake::setButtons(0);
    frame();
    ASSERT_EQ(kinds(), (std::vector<int>{Press, Repeat, Repeat, Repeat, Repeat, Press, ShortRelease}));
    EXPECT_EQ(events[5].buttons, PSP_CTRL_CROSS | PSP_CTRL_LEFT);
    EXPECT_EQ(events[6].buttons, PSP_CTRL_CROSS | PSP_CTRL_LEFT);
}

TEST_F(InputReaderTest, LettingGoOfOneOfTwoButtonsEndsTheHold) {
    fake::setButtons(PSP_CTRL_CROSS | PSP_CTRL_SQUARE);
    frame();
    fake::setButtons(PSP_CTRL_SQUARE);
    frame();
    frames(60); // Square is still down but makes no events
    fake::setButtons(0);
    frame(); // and letting it go while idle gives nothing either
    EXPECT_EQ(events, (std::vector<TimedEvent>{{Press, PSP_CTRL_CROSS | PSP_CTRL_SQUARE, kFrameMicros},
                                               {ShortRelease, PSP_CTRL_CROSS | PSP_CTRL_SQUARE, 2 * kFrameMicros}}));
}

TEST_F(InputReaderTest, TheHoldSwitchIsNoHeldButtonButItsMovesAreEvents) {
    fake::setButtons(PSP_CTRL_HOLD);
    frame();
    frames(60);
    fake::setButtons(PSP_CTRL_HOLD | PSP_CTRL_HOME);
    frame();
    frames(60);
    fake::setButtons(0);
    frame();
    EXPECT_EQ(kinds(), (std::vector<int>{Press, Press, ShortRelease}));
    EXPECT_EQ(events[0].buttons, PSP_CTRL_HOLD);
    EXPECT_EQ(events[2].buttons, PSP_CTRL_HOLD | PSP_CTRL_HOME);
}

} // namespace
