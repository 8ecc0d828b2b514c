// The keyboard's input step: the stick chooses the cell, a face button types one of its four characters.
#include "osk/keyboard.h"
#include "osk/keyboard_state.h"

#include "data/keyboard_keys.h"

namespace {
KeyboardState keyboard;

constexpr ButtonMask kFaceButtons = PSP_CTRL_TRIANGLE | PSP_CTRL_SQUARE | PSP_CTRL_CROSS | PSP_CTRL_CIRCLE;

struct ButtonKey {
    ButtonMask button;
    int key;
};
// Checked in this order when no face button is held.
constexpr ButtonKey kButtonKeys[] = {{PSP_CTRL_DOWN, 10}, {PSP_CTRL_UP, 8},     {PSP_CTRL_LEFT, 1},
                                     {PSP_CTRL_RIGHT, 2}, {PSP_CTRL_SELECT, 3}, {PSP_CTRL_START, 4}};

// The stick's travel split in three: 0 to 84, 85 to 170, 171 to 255.
int cellFromStick(unsigned char position) { return position <= 84 ? 0 : position <= 170 ? 1 : 2; }

// Triangle first, then Square, Cross and Circle.
int faceIndex(ButtonMask buttons) {
    if (buttons & PSP_CTRL_TRIANGLE) return 0;
    if (buttons & PSP_CTRL_SQUARE) return 1;
    if (buttons & PSP_CTRL_CROSS) return 2;
    return 3;
}

int keyFor(ButtonMask buttons) {
    if (buttons & kFaceButtons) {
        const char key = KeyboardKeys[keyboardPage(keyboard)][keyboard.row][keyboard.column][faceIndex(buttons)];
        return static_cast<unsigned char>(key);
    }
    if (buttons & PSP_CTRL_LTRIGGER) {
        keyboard.mode ^= 1;
        return 0;
    }
    for (const ButtonKey& b : kButtonKeys)
        if (buttons & b.button) return b.key;
    return 0;
}
} // namespace

KeyboardState& keyboardState() { return keyboard; }

void moveKeyboard(int x, int y) {
    keyboard.x = x;
    keyboard.y = y;
}

void watchKeyboard(const SceCtrlData& sample) {
    keyboard.column = cellFromStick(sample.Lx);
    keyboard.row = cellFromStick(sample.Ly);
    keyboard.shift = (sample.Buttons & PSP_CTRL_RTRIGGER) ? 1 : 0;
    keyboard.previousButtons = sample.Buttons & ~PSP_CTRL_RTRIGGER;
}

int readKeyboardKey(const SceCtrlData& sample) {
    // A key fires only once every button but R was let go: holding a button types once. R only chooses the page.
    const bool stillHeld = keyboard.previousButtons != 0;
    watchKeyboard(sample);
    return stillHeld ? 0 : keyFor(sample.Buttons);
}
