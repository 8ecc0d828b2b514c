#include "vblank_pacer.h"

#include <algorithm>

VblankPacer::Clock::time_point VblankPacer::blank(bool changed) {
    unchanged_ = changed ? 0 : std::min(unchanged_ + 1, kIdleFrames);
    skip_ = unchanged_ >= kIdleFrames && !ahead_;
    return skip_ ? Clock::time_point::min() : next_;
}

void VblankPacer::resumed(Clock::time_point now) {
    if (!skip_ && now < next_) unchanged_ = 0; // input cut the wait short: single frames again for a second
    ahead_ = skip_;
    next_ = std::max(next_ + kPeriod, now);
}

void VblankPacer::restart(Clock::time_point now) {
    next_ = now + kPeriod;
    ahead_ = skip_ = false;
}
