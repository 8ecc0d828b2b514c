// When the window's game thread may begin its next frame. The vertical blanks follow each other 1/60 s apart in real
// time, as on the console. Waking a sleeping thread is what an unchanged screen costs most (tens of microseconds of
// processor time each on a virtual machine, more than drawing the menu), so once the screen has stood unchanged for a
// second, frames run in pairs: the second of a pair begins at once, a period early, and the wait after it covers
// both. Nothing of the game changes (its clock moves by the frame, not by real time, and every frame is still drawn);
// a change on the screen brings single frames back at once, and input cuts the wait of a pair short, so a key is
// answered as fast as ever.
#pragma once
#include <chrono>

class VblankPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPeriod = std::chrono::microseconds(16667);
    static constexpr int kIdleFrames = 60; // unchanged frames before frames run in pairs

    explicit VblankPacer(Clock::time_point now) : next_(now + kPeriod) {}

    // At a vertical blank, whether the frame shown differs from the one before: the time until which the game thread
    // waits before its next frame (a time already past when it need not wait).
    Clock::time_point blank(bool changed);
    // Before a vertical blank: whether its frame begins a pair, that is, its wait is left out if it shows no change.
    // Nobody sees that frame, as the next one follows at once, so it need not be compared: it is taken as unchanged.
    bool pairBegins() const { return unchanged_ >= kIdleFrames - 1 && !ahead_; }
    // Whether input may end the current wait early: the frame after it is a period ahead of time anyway.
    bool ahead() const { return ahead_; }
    // After the wait, which ended at now (early or not).
    void resumed(Clock::time_point now);
    // After the console stood still: the next frame a period from now.
    void restart(Clock::time_point now);

private:
    Clock::time_point next_;
    int unchanged_ = 0;
    bool ahead_ = false; // the last frame began without a wait
    bool skip_ = false;  // this blank's wait is left out
};
