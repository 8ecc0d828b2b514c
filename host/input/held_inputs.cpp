/*
 * Keeps the keys and gamepad buttons currently down as sets, and derives console inputs and the
 * pad from them through the bindings each time they are asked for. Sets make a repeated down event
 * harmless, and one release clears the key.
 */
#include "input/held_inputs.h"

#include <cstdlib>

namespace {
// Shifts a signed 16-bit axis into a byte: -32768 gives 0, 0 gives 128, and 32767 gives (65535 >>
// 8) = 255.
uint8_t controllerAxis(Sint16 value) { return static_cast<uint8_t>((static_cast<int>(value) + 32768) >> 8); }
} // namespace

void HeldInputs::key(SDL_Keycode key, bool down) {
    if (down) keys_.insert(key);
    else keys_.erase(key);
}

void HeldInputs::padButton(SDL_GameControllerButton button, bool down) {
    if (down) padButtons_.insert(button);
    else padButtons_.erase(button);
}

void HeldInputs::releaseAll() {
    keys_.clear();
    padButtons_.clear();
}

InputSet HeldInputs::inputs() const {
    InputSet set = 0;
    for (SDL_Keycode k : keys_) set |= bindings_.inputsOfKey(k);
    for (SDL_GameControllerButton b : padButtons_) set |= bindings_.inputsOfPadButton(b);
    return set;
}

device::PadState HeldInputs::pad(SDL_GameController* controller) const {
    const InputSet set = inputs();
    device::PadState pad;
    pad.buttons = buttonsOf(set);
    stickOf(set, pad.x, pad.y);
    if (controller) {
        const uint8_t x = controllerAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        const uint8_t y = controllerAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
        // A stick barely off centre counts as at rest, as the console's dead zone would have it.
        if (std::abs(x - 128) >= 8 || std::abs(y - 128) >= 8) pad.x = x, pad.y = y;
    }
    return pad;
}
