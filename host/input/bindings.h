// Which desktop keys and gamepad buttons stand for which console button or stick direction. The defaults are the
// README's table; the player's settings.ini may bind each console input to other keys, several per input.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a key can stand for: a console button, a push of the stick to one edge, or HOME (which the host answers
// with its quit question, as the console's system does).
struct ConsoleInput {
    const char* name; // as settings.ini and --controls write it
    uint32_t button;  // PSP_CTRL_* bit, 0 for a stick direction
    int stickX;       // -1 left, 1 right
    int stickY;       // -1 up, 1 down
};

// Every input, in the order --controls lists them; an input's place in this table is its bit in an InputSet.
const std::vector<ConsoleInput>& consoleInputs();
std::optional<size_t> consoleInputNamed(const std::string& name);

using InputSet = uint32_t; // bit i: consoleInputs()[i]

struct Bindings {
    // Per console input, the keys and gamepad buttons that stand for it.
    std::vector<std::vector<SDL_Keycode>> keys;
    std::vector<std::vector<SDL_GameControllerButton>> pads;

    static Bindings defaults();
    InputSet inputsOfKey(SDL_Keycode key) const;
    InputSet inputsOfPadButton(SDL_GameControllerButton button) const;
};

// The console's side of a set of held inputs: the buttons (HOME left out: the host answers it) and the stick's
// bytes (an edge for one direction, a corner for two, rest for opposite ones).
uint32_t buttonsOf(InputSet inputs);
void stickOf(InputSet inputs, uint8_t& x, uint8_t& y);
bool homeIn(InputSet inputs);

// Names as SDL writes them ("Return", "Keypad 8"; "a", "leftshoulder"); parsing ignores case.
std::optional<SDL_Keycode> keyNamed(const std::string& name);
std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name);
std::string keyName(SDL_Keycode key);
std::string padButtonName(SDL_GameControllerButton button);

// The table kokmelo --controls prints: one line per console input with its keys and gamepad buttons.
std::string describeBindings(const Bindings& bindings);
