// The window's pacing of vertical blanks, on a simulated clock: a game thread whose frames take 100 us, a screen that
// changes or not, and input that comes at a moment of its own.
#include "vblank_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using Clock = VblankPacer::Clock;
using std::chrono::microseconds;

struct Pacing {
    std::vector<long> starts; // when each frame began, in microseconds from the start
    int sleeps = 0;           // waits that really slept
    int unseen = 0;           // frames that began a pair, and so were not compared
};

// Frame k shows a change when changed(k), unless it begins a pair: the window does not compare those. Input comes at
// inputAt (microseconds), if at all.
Pacing simulate(int frames, const std::function<bool(int)>& changed, std::optional<long> inputAt = std::nullopt) {
    const Clock::time_point origin{};
    VblankPacer pacer(origin);
    Clock::time_point now = origin;
    Pacing run;
    for (int k = 0; k < frames; ++k) {
        run.starts.push_back(static_cast<long>(std::chrono::duration_cast<microseconds>(now - origin).count()));
        now += microseconds(100); // the frame's work
        const bool unseen = pacer.pairBegins();
        run.unseen += unseen;
        Clock::time_point until = pacer.blank(!unseen && changed(k));
        if (unseen) EXPECT_LE(until, now) << "frame " << k << " begins a pair, yet waits";
        if (inputAt && pacer.ahead() && origin + microseconds(*inputAt) > now)
            until = std::min(until, origin + microseconds(*inputAt));
        if (until > now) {
            now = until;
            ++run.sleeps;
        }
        pacer.resumed(now);
    }
    return run;
}

constexpr long kPeriod = 16667;

// How far frame k began before (negative: after) its place on the console's even beat: the frame after the first
// vertical blank begins one period after the start.
long early(const Pacing& run, int k) { return long(k) * kPeriod - run.starts[size_t(k)]; }

TEST(VblankPacer, AChangingScreenRunsAFramePerPeriod) {
    const Pacing run = simulate(300, [](int) { return true; });
    EXPECT_EQ(run.sleeps, 300);
    for (int k = 0; k < 300; ++k) EXPECT_NEAR(early(run, k), 0, 1) << "frame " << k;
}

TEST(VblankPacer, AnUnchangedScreenRunsFramesInPairsAfterASecond) {
    const Pacing run = simulate(300, [](int) { return false; });
    // Single frames until the 60th unchanged one, then one wake for every two frames.
    EXPECT_EQ(run.sleeps, 59 + (300 - 59) / 2);
    EXPECT_EQ(run.unseen, 300 - run.sleeps); // each pair's first frame, and only those
    for (int k = 0; k < 300; ++k) {
        EXPECT_GE(early(run, k), -1) << "frame " << k << " is late";
        EXPECT_LE(early(run, k), kPeriod) << "frame " << k << " is more than a period early";
    }
    EXPECT_NEAR(early(run, 62), kPeriod - 100, 1); // the second of a pair begins right after the first
}

TEST(VblankPacer, AChangeBringsSingleFramesBackAtOnce) {
    const Pacing run = simulate(300, [](int k) { return k >= 150; });
    for (int k = 152; k < 300; ++k) EXPECT_NEAR(early(run, k), 0, 1) << "frame " << k;
}

TEST(VblankPacer, InputEndsAPairsWaitAndSingleFramesFollow) {
    // Input 5 ms into the wait that follows a pair: the next frame begins at once.
    const Pacing idle = simulate(300, [](int) { return false; });
    long input = 0;
    int next = 0;
    for (int k = 100; k < 300; ++k)
        if (early(idle, k) > kPeriod / 2) { // the second frame of a pair
            input = idle.starts[size_t(k)] + 5000;
            next = k + 1;
            break;
        }
    ASSERT_GT(next, 0);
    const Pacing run = simulate(300, [](int) { return false; }, input);
    EXPECT_EQ(run.starts[size_t(next)], input);
    for (int k = next + 1; k < next + 60; ++k) EXPECT_NEAR(early(run, k), 0, 1) << "frame " << k;
}

} // namespace
