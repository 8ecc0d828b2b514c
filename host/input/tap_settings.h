// How the player's keys become the console's taps, as settings.ini sets it ([keys]).
#pragma once

struct TapSettings {
    bool responsive = true; // false: keys are handed to the console held, as its own buttons are
    int repeatDelayMs = 200;
    int repeatRateMs = 150;
};
