/*
 * Builds the console's pad state from the desktop's input. Held keys and gamepad buttons each set
 * PSP button bits through a fixed table. Sticks map onto 0..255, with 128 at rest. mergePads joins
 * a keyboard pad and a gamepad pad by ORing their buttons and taking the stick from whichever one
 * is off centre.
 */
#include "pad_mapping.h"

#include "pspctrl.h"

#include <cstdlib>

namespace {

struct KeyButton {
    SDL_Scancode key;
    uint32_t button;
};

// Two keys may set the same bit (Return and keypad Enter both give START); ORing the bits makes
// that harmless.
constexpr KeyButton kKeyButtons[] = {
    {SDL_SCANCODE_UP, PSP_CTRL_UP},          {SDL_SCANCODE_DOWN, PSP_CTRL_DOWN},
    {SDL_SCANCODE_LEFT, PSP_CTRL_LEFT},      {SDL_SCANCODE_RIGHT, PSP_CTRL_RIGHT},
    {SDL_SCANCODE_X, PSP_CTRL_CROSS},        {SDL_SCANCODE_C, PSP_CTRL_CIRCLE},
    {SDL_SCANCODE_Z, PSP_CTRL_SQUARE},       {SDL_SCANCODE_S, PSP_CTRL_TRIANGLE},
    {SDL_SCANCODE_Q, PSP_CTRL_LTRIGGER},     {SDL_SCANCODE_E, PSP_CTRL_RTRIGGER},
    {SDL_SCANCODE_RETURN, PSP_CTRL_START},   {SDL_SCANCODE_KP_ENTER, PSP_CTRL_START},
    {SDL_SCANCODE_BACKSPACE, PSP_CTRL_SELECT}, {SDL_SCANCODE_RSHIFT, PSP_CTRL_SELECT},
    {SDL_SCANCODE_H, PSP_CTRL_HOME},
};

struct ControllerButton {
    SDL_GameControllerButton pad;
    uint32_t button;
};

constexpr ControllerButton kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PSP_CTRL_CROSS},          {SDL_CONTROLLER_BUTTON_B, PSP_CTRL_CIRCLE},
    {SDL_CONTROLLER_BUTTON_X, PSP_CTRL_SQUARE},         {SDL_CONTROLLER_BUTTON_Y, PSP_CTRL_TRIANGLE},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PSP_CTRL_LTRIGGER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PSP_CTRL_RTRIGGER},
    {SDL_CONTROLLER_BUTTON_START, PSP_CTRL_START},      {SDL_CONTROLLER_BUTTON_BACK, PSP_CTRL_SELECT},
    {SDL_CONTROLLER_BUTTON_GUIDE, PSP_CTRL_HOME},       {SDL_CONTROLLER_BUTTON_DPAD_UP, PSP_CTRL_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PSP_CTRL_DOWN},   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PSP_CTRL_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PSP_CTRL_RIGHT},
};

// One stick axis from two opposite keys: full deflection either way, rest when both or neither are held.
uint8_t keyAxis(bool low, bool high) {
    if (low == high) return 128;
    return low ? 0 : 255;
}

// Shifts the signed axis into 0..65535 and keeps the top byte: -32768 gives 0, 0 gives 128, 32767
// gives 255.
uint8_t controllerAxis(Sint16 value) { return static_cast<uint8_t>((static_cast<int>(value) + 32768) >> 8); }

// Only an exact 128 on both axes counts as rest; padFromController snaps small deflections to 128
// so that this test sees them as rest.
bool atRest(const device::PadState& p) { return p.x == 128 && p.y == 128; }

} // namespace

device::PadState padFromKeyboard(const Uint8* keys) {
    device::PadState pad;
    // keys is indexed by scancode, so it must reach every scancode used in this function.
    for (const KeyButton& k : kKeyButtons)
        if (keys[k.key]) pad.buttons |= k.button;
    // The stick: I J K L, or the number pad with its diagonals.
    const bool up = keys[SDL_SCANCODE_I] || keys[SDL_SCANCODE_KP_8] || keys[SDL_SCANCODE_KP_7] || keys[SDL_SCANCODE_KP_9];
    const bool down =
        keys[SDL_SCANCODE_K] || keys[SDL_SCANCODE_KP_2] || keys[SDL_SCANCODE_KP_1] || keys[SDL_SCANCODE_KP_3];
    const bool left =
        keys[SDL_SCANCODE_J] || keys[SDL_SCANCODE_KP_4] || keys[SDL_SCANCODE_KP_7] || keys[SDL_SCANCODE_KP_1];
    const bool right =
        keys[SDL_SCANCODE_L] || keys[SDL_SCANCODE_KP_6] || keys[SDL_SCANCODE_KP_9] || keys[SDL_SCANCODE_KP_3];
    // A diagonal key feeds two axes: keypad 7 sets up and left, giving x 0 and y 0. Holding J and
    // L together leaves x at 128.
    pad.x = keyAxis(left, right);
    pad.y = keyAxis(up, down);
    return pad;
}

device::PadState padFromController(SDL_GameController* controller) {
    device::PadState pad;
    // A null controller gives the untouched default PadState.
    if (!controller) return pad;
    for (const ControllerButton& b : kControllerButtons)
        if (SDL_GameControllerGetButton(controller, b.pad)) pad.buttons |= b.button;
    // Y keeps SDL's direction, negative for up, so pushing up gives values near 0, as the
    // keyboard's up key does.
    pad.x = controllerAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    pad.y = controllerAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    // A stick barely off centre counts as at rest, as the console's dead zone would have it.
    if (std::abs(pad.x - 128) < 8 && std::abs(pad.y - 128) < 8) pad.x = pad.y = 128;
    return pad;
}

device::PadState mergePads(const device::PadState& a, const device::PadState& b) {
    // When both sticks are off rest, a's stick is kept: a at x 0 and b at x 255 gives x 0.
    device::PadState merged = atRest(a) ? b : a;
    merged.buttons = a.buttons | b.buttons;
    return merged;
}
