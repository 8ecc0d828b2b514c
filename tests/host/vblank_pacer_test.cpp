// The window's pacing of vertical blanks, on a simulated clock: a game thread whose frames take 100 us, a screen that
// changes or not, and input that comes at a moment of its own.
#include "window/vblank_pacer.h"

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
    int unseen = 0;           // frames the next one followed at once, and so were not compared
};

// Frame k shows a change when changed(k), unless the next frame follows it at once: the window does not compare those.
// Input comes at inputAt (microseconds), if at all.
Pacing simulate(int frames, const std::function<bool(int)>& changed, std::optional<long> inputAt = std::nullopt) {
    const Clock::time_point origin{};
    VblankPacer pacer(origin);
    Clock::time_point now = origin;
    Pacing run;
    for (int k = 0; k < frames; ++k) {
        run.starts.push_back(static_cast<long>(std::chrono::duration_cast<microseconds>(now - origin).count()));
        now += microseconds(100); // the frame's work
        const bool unseen = pacer.followedAtOnce();
        run.unseen += unseen;
        Clock::time_point until = pacer.blank(!unseen && changed(k));
        if (unseen) {
            EXPECT_LE(until, now) << "frame " << k << " is not compared, yet waits";
        }
        const Clock::time_point began = now - microseconds(100);
        if (inputAt && pacer.ahead() && origin + microseconds(*inputAt) > now)
            until = std::min(until, origin + microseconds(*inputAt));
        if (until > now) {
            now = until;
            ++run.sleeps;
        }
        // The input is seen by the frame whose work or wait it came in.
        pacer.resumed(now, inputAt && origin + microseconds(*inputAt) > began && origin + microseconds(*inputAt) <= now);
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

constexpr int kIdle = VblankPacer::kIdleFrames, kBatch = VblankPacer::kBatchFrames;
constexpr long kMostAhead = (kBatch - 1) * kPeriod;

TEST(VblankPacer, AnUnchangedScreenRunsFramesInBatchesAfterTwoSeconds) {
    const Pacing run = simulate(400, [](int) { return false; });
    // Single frames until the 120th unchanged one, then one wake for every eight frames.
    EXPECT_EQ(run.sleeps, kIdle - 1 + (400 - (kIdle - 1)) / kBatch);
    EXPECT_EQ(run.unseen, 400 - run.sleeps); // the frames that the next follows at once, and only those
    for (int k = 0; k < 400; ++k) {
        EXPECT_GE(early(run, k), -1) << "frame " << k << " is late";
        EXPECT_LE(early(run, k), kMostAhead) << "frame " << k << " is more than seven periods early";
    }
    EXPECT_NEAR(early(run, kIdle + 2), 3 * (kPeriod - 100), 1); // a batch's frames follow each other at once
}

TEST(VblankPacer, AScreenThatChangesEverySecondKeepsSingleFrames) {
    // A clock counting seconds on a screen the player leaves alone: no frame ever runs ahead of real time.
    const Pacing run = simulate(600, [](int k) { return k % 60 == 0; });
    EXPECT_EQ(run.sleeps, 600);
    for (int k = 0; k < 600; ++k) EXPECT_NEAR(early(run, k), 0, 1) << "frame " << k;
}

TEST(VblankPacer, AChangeEndsABatchAndTheFramesAfterItKeepToTheBeat) {
    for (int first = 200; first < 200 + kBatch; ++first) {
        const Pacing run = simulate(400, [first](int k) { return k >= first; });
        // The change is seen at the latest with its batch's last frame; from the next frame on, frames begin on the
        // console's beat again, and none ever begins late.
        int seen = first;
        while (seen < 399 && run.starts[size_t(seen + 1)] - run.starts[size_t(seen)] < kPeriod / 2) ++seen;
        EXPECT_LT(seen - first, kBatch) << "change at frame " << first;
        for (int k = seen + 1; k < 400; ++k) EXPECT_NEAR(early(run, k), 0, 1) << "frame " << k;
        for (int k = 0; k < 400; ++k) EXPECT_GE(early(run, k), -1) << "frame " << k << " is late";
    }
}

TEST(VblankPacer, InputEndsABatchsWaitAndTheBeatStartsFromIt) {
    // Input 5 ms into the wait that follows a batch: the next frame begins at once, and the ones after it follow a
    // period apart, none waiting for the beat the batch ran ahead of.
    const Pacing idle = simulate(400, [](int) { return false; });
    long input = 0;
    int next = 0;
    for (int k = 200; k < 400; ++k)
        if (early(idle, k) > kMostAhead - kPeriod / 2) { // the last frame of a batch
            input = idle.starts[size_t(k)] + 5000;
            next = k + 1;
            break;
        }
    ASSERT_GT(next, 0);
    const Pacing run = simulate(400, [](int) { return false; }, input);
    EXPECT_EQ(run.starts[size_t(next)], input);
    for (int k = next + 1; k < next + 120; ++k)
        EXPECT_NEAR(run.starts[size_t(k)] - run.starts[size_t(k - 1)], kPeriod, 1) << "frame " << k;
}

TEST(VblankPacer, InputAmongABatchsFramesEndsTheBatch) {
    // Input during the frames of a batch that begin at once: the frames after it keep to a beat that starts there,
    // rather than running on ahead and then waiting up to seven periods for the batch's beat.
    const Pacing idle = simulate(400, [](int) { return false; });
    int first = 0; // the second frame of a batch
    for (int k = 200; k < 400 && !first; ++k)
        if (idle.starts[size_t(k)] - idle.starts[size_t(k - 1)] > kPeriod && idle.starts[size_t(k + 1)] - idle.starts[size_t(k)] < 1000)
            first = k + 1;
    ASSERT_GT(first, 0);
    const long input = idle.starts[size_t(first)] + 50;
    const Pacing run = simulate(400, [](int) { return false; }, input);
    EXPECT_LT(run.starts[size_t(first + 1)] - input, 1000) << "the frame after the input follows at once";
    for (int k = first + 2; k < first + 120; ++k)
        EXPECT_NEAR(run.starts[size_t(k)] - run.starts[size_t(k - 1)], kPeriod, 1) << "frame " << k;
}

} // namespace
