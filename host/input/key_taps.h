// The host stands for the player's fingers. The game acts on a button when it is let go, or when it has been held
// for a repeat interval, which makes a quick key on a desktop feel late and a slightly longer one act twice. So the
// host hands the console taps instead of the keys themselves: a key going down becomes a one-frame tap of its button
// at the next vertical blank, and while it stays down the host taps again after a delay and then at a steady rate.
// Taps are counted from the key events, each one as it comes, so no press is lost however short. The buttons the
// game reads held (the R trigger holds the on-screen keyboard's second page) and the stick pass through as they are.
//
// Only the window thread, which takes the key events, decides that a key has stayed down long enough to tap again:
// it looks after it has taken every event that came before, so a key let go while that thread was kept waiting (a
// loaded machine) never taps once more. The game thread only takes the taps owed, one a frame.
#pragma once
#include "input/tap_settings.h"

#include "device/backend.h"

#include <cstdint>
#include <deque>
#include <optional>

class KeyTaps {
public:
    // heldThrough: the buttons handed to the console as held. Not responsive: every button is.
    KeyTaps(const TapSettings& settings, uint32_t heldThrough);

    // Window thread, at each key or button event: what the keys and gamepad hold now (buttons and stick), at ms (a
    // millisecond clock). True when what is held changed.
    bool hold(const device::PadState& held, uint32_t ms);
    // Window thread, once it has taken every event that came before ms: the keys held long enough tap again. Returns
    // whether a tap became owed, and sets dueMs to the time of the next repeat, if any key is held.
    bool repeat(uint32_t ms, std::optional<uint32_t>& dueMs);
    // Everything let go, nothing owed: the console stood still, and no tap waits from before.
    void releaseAll();
    // Game thread, at each vertical blank: what the console's controller shows in this frame.
    device::PadState frame();

private:
    const uint32_t delayMs_;
    const uint32_t rateMs_;
    const uint32_t heldThrough_;
    device::PadState held_;
    uint32_t nextRepeat_[32] = {};
    std::deque<uint32_t> owed_; // taps to hand over, in the order the keys went down
    uint32_t lastTap_ = 0;      // the tap shown in the last frame: the next waits a frame, so each one ends
};
