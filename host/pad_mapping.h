// How the desktop's keyboard and gamepad stand in for the console's buttons and analogue stick.
#pragma once
#include "device/backend.h"

#include <SDL.h>

// Keyboard: the pad as the held keys make it (see the README for the table).
device::PadState padFromKeyboard(const Uint8* keys);

// Gamepad: buttons and the left stick; merged with the keyboard by the caller.
device::PadState padFromController(SDL_GameController* controller);

// Both at once: buttons of either; the stick of whichever is pushed away from rest.
device::PadState mergePads(const device::PadState& a, const device::PadState& b);
