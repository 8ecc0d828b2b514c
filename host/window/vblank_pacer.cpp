#include "window/vblank_pacer.h"

#include <algorithm>

VblankPacer::Clock::time_point VblankPacer::blank(bool changed) {
    unchanged_ = changed ? 0 : std::min(unchanged_ + 1, kIdleFrames);
    skip_ = unchanged_ >= kIdleFrames && ahead_ < kBatchFrames - 1;
    return skip_ ? Clock::time_point::min() : next_;
}

void VblankPacer::resumed(Clock::time_point now, bool input) {
    if (input) unchanged_ = 0; // the frames that answer a key keep to the beat
    if (input && (skip_ || now < next_)) { // ahead of time: single frames again, on a beat that starts now
        next_ = now;
        skip_ = false;
    }
    ahead_ = skip_ ? ahead_ + 1 : 0;
    next_ = std::max(next_ + kPeriod, now);
}

void VblankPacer::restart(Clock::time_point now) {
    next_ = now + kPeriod;
    ahead_ = 0;
    skip_ = false;
}
