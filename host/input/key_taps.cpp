/*
 * Turns held buttons into one-frame taps with key repeat. On each event the window thread calls
 * hold, which queues a tap for each newly pressed tappable button and arms its repeat time. It
 * calls repeat to queue taps for buttons held past that time. Once per vertical blank the game
 * thread calls frame, which takes at most one queued tap.
 */
#include "input/key_taps.h"

#include <algorithm>

namespace {
// Whether the millisecond clock has reached a moment (it wraps after 49 days).
bool reached(uint32_t now, uint32_t moment) { return static_cast<int32_t>(now - moment) >= 0; }
} // namespace

KeyTaps::KeyTaps(const TapSettings& settings, uint32_t heldThrough)
    : delayMs_(static_cast<uint32_t>(settings.repeatDelayMs)), rateMs_(static_cast<uint32_t>(settings.repeatRateMs)),
      // Not responsive: every button is handed over held, none as taps.
      heldThrough_(settings.responsive ? heldThrough : ~0u) {}

bool KeyTaps::hold(const device::PadState& held, uint32_t ms) {
    // Only buttons that were up before and lie outside heldThrough_ queue a tap. A button pressed
    // twice between frames queues two taps.
    const uint32_t wentDown = held.buttons & ~held_.buttons & ~heldThrough_;
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t button = uint32_t{1} << bit;
        if (!(wentDown & button)) continue;
        owed_.push_back(button);
        nextRepeat_[bit] = ms + delayMs_;
    }
    const bool changed = held.buttons != held_.buttons || held.x != held_.x || held.y != held_.y;
    held_ = held;
    return changed;
}

bool KeyTaps::repeat(uint32_t ms, std::optional<uint32_t>& dueMs) {
    bool owed = false;
    dueMs.reset();
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t button = uint32_t{1} << bit;
        if (!(held_.buttons & button & ~heldThrough_)) continue;
        if (reached(ms, nextRepeat_[bit])) {
            if (std::find(owed_.begin(), owed_.end(), button) == owed_.end()) owed_.push_back(button);
            owed = true;
            nextRepeat_[bit] += rateMs_;
            // Example: with rate 150, a repeat due at 1000 and checked at 1400 moves to 1150,
            // which has still passed, so it is set to 1550 and only one tap is owed.
            if (reached(ms, nextRepeat_[bit])) nextRepeat_[bit] = ms + rateMs_; // after a long wait: no burst
        }
        // The unsigned difference keeps measuring forward correctly across the clock's wrap.
        const uint32_t in = nextRepeat_[bit] - ms;
        if (!dueMs || in < *dueMs) dueMs = in;
    }
    if (dueMs) *dueMs += ms;
    return owed;
}

void KeyTaps::releaseAll() {
    held_ = device::PadState{};
    owed_.clear();
}

device::PadState KeyTaps::frame() {
    device::PadState shown = held_;
    shown.buttons &= heldThrough_;
    // A frame after a tap shows none, so two queued taps of the same button reach the game as
    // press, release, press.
    if (lastTap_ == 0 && !owed_.empty()) {
        lastTap_ = owed_.front();
        owed_.pop_front();
        shown.buttons |= lastTap_;
    } else {
        lastTap_ = 0;
    }
    return shown;
}
