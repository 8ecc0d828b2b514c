// What the player holds right now on the keyboard and the gamepad, as console inputs through the bindings: the
// window thread tells it every key and gamepad button going down or up (so several keys on one input count right).
#pragma once
#include "input/bindings.h"

#include "device/backend.h"

#include <SDL.h>

#include <set>

class HeldInputs {
public:
    explicit HeldInputs(const Bindings& bindings) : bindings_(bindings) {}

    void key(SDL_Keycode key, bool down);
    void padButton(SDL_GameControllerButton button, bool down);
    void releaseAll();
    InputSet inputs() const;
    // The console's pad: the held buttons, and the stick of the keys or, when pushed, the gamepad's left stick.
    device::PadState pad(SDL_GameController* controller) const;

private:
    const Bindings& bindings_;
    std::set<SDL_Keycode> keys_;
    std::set<SDL_GameControllerButton> padButtons_;
};
