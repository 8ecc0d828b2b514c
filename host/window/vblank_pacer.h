// When the window's game thread may begin its next frame. The vertical blanks follow each other 1/60 s apart in real
// time, as on the console. On an unchanged screen, waking the sleeping thread is what costs most: tens of microseconds
// of processor time on a virtual machine, and a frame after a sleep runs about three times slower than the same frame
// right after another, its caches cold. So once the screen has stood unchanged for two seconds (longer than a clock
// counting seconds on an otherwise still screen, which must keep to real time), frames run in batches of eight: the
// first seven begin at once, ahead of their time, and the wait after the last covers them all. Every frame is still
// drawn, and the game's clock moves by the frame, not by real time.
// A change on the screen ends a batch, and the frames after it keep to the beat. Input ends a batch too: it cuts the
// batch's wait short, or the batch's frames that were to follow at once, and the beat starts again from there, so a
// key is answered at once and no frame after it waits for the beat the batch ran ahead of: the game's clock then
// stays ahead of real time by those frames, at most seven for each still stretch that a key ends, which nobody sees
// as nothing on the screen moved meanwhile.
#pragma once
#include <chrono>

class VblankPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPeriod = std::chrono::microseconds(16667);
    static constexpr int kIdleFrames = 120; // unchanged frames before frames run in batches
    static constexpr int kBatchFrames = 8;

    explicit VblankPacer(Clock::time_point now) : next_(now + kPeriod) {}

    // At a vertical blank, whether the frame shown differs from the one before: the time until which the game thread
    // waits before its next frame (a time already past when it need not wait).
    Clock::time_point blank(bool changed);
    // Before a vertical blank: whether the next frame follows at once if this one shows no change. Nobody sees such a
    // frame, so it need not be compared: it is taken as unchanged.
    bool followedAtOnce() const { return unchanged_ >= kIdleFrames - 1 && ahead_ < kBatchFrames - 1; }
    // Whether input may end the current wait early: the frame after it is ahead of time anyway.
    bool ahead() const { return ahead_ > 0; }
    // After the wait, which ended at now (early or not); input: the player's keys changed since the last frame began.
    void resumed(Clock::time_point now, bool input);
    // After the console stood still: the next frame a period from now.
    void restart(Clock::time_point now);

private:
    Clock::time_point next_; // when the next frame begins, unless it follows at once
    int unchanged_ = 0;
    int ahead_ = 0;     // frames of the current batch that began without a wait
    bool skip_ = false; // this blank's wait is left out
};
