// Key events as the main flow sees them, and the button sets that everything else receives once per frame.
#pragma once
#include <cstdint>

// Controller buttons as the platform reports them (PSP_CTRL_*).
typedef uint32_t ButtonMask;

enum KeyEventKind {
    Press = 0,        // a button went down
    Repeat = 1,       // the buttons stayed down for one more repeat interval
    ShortRelease = 2, // a button went up after fewer than 4 repeats
    LongRelease = 3,  // a button went up after 4 or more repeats
};

struct InputEvent {
    int kind; // a KeyEventKind
    ButtonMask buttons;
};
