// The pause screen's rule: Start pauses, Cross resumes, Circle leaves the game.
#pragma once
#include "platform/input_event.h"

struct PauseStep {
    bool frozen; // the game skips this frame and the pause screen is shown
    bool leave;  // the player left the game from the pause screen
};

// Start arriving together with Cross pauses and resumes in the same frame, which the game still skips: Start never
// reaches a game.
PauseStep stepPause(bool& paused, ButtonMask buttons);
