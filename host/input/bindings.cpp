/*
 * Maps desktop keys and gamepad buttons to console inputs, and console inputs to the console's
 * pad. The kInputs table gives each input a PSP button bit or a push of the stick, and an input's
 * index in that table is its bit in an InputSet. Bindings hold, per index, the keys and pad
 * buttons for that input, filled from a defaults table by name. A pressed key becomes the set of
 * inputs it drives, and buttonsOf and stickOf turn such a set into the console's button word and
 * stick bytes. Names are parsed and printed through SDL's own key and button names.
 */
#include "input/bindings.h"

#include "pspctrl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The order is fixed: an entry's index is its InputSet bit, so at most 32 entries fit in a
// uint32_t, and there are 17 here. Stick entries carry button 0 and a unit push on one axis.
const std::vector<ConsoleInput> kInputs = {
    {"CROSS", PSP_CTRL_CROSS, 0, 0},       {"CIRCLE", PSP_CTRL_CIRCLE, 0, 0},   {"SQUARE", PSP_CTRL_SQUARE, 0, 0},
    {"TRIANGLE", PSP_CTRL_TRIANGLE, 0, 0}, {"UP", PSP_CTRL_UP, 0, 0},           {"DOWN", PSP_CTRL_DOWN, 0, 0},
    {"LEFT", PSP_CTRL_LEFT, 0, 0},         {"RIGHT", PSP_CTRL_RIGHT, 0, 0},     {"L", PSP_CTRL_LTRIGGER, 0, 0},
    {"R", PSP_CTRL_RTRIGGER, 0, 0},        {"START", PSP_CTRL_START, 0, 0},     {"SELECT", PSP_CTRL_SELECT, 0, 0},
    {"HOME", PSP_CTRL_HOME, 0, 0},         {"STICK_UP", 0, 0, -1},              {"STICK_DOWN", 0, 0, 1},
    {"STICK_LEFT", 0, -1, 0},              {"STICK_RIGHT", 0, 1, 0},
};

// One row of defaults, matched to kInputs by name rather than by position, so the two tables may
// list inputs in different orders.
struct DefaultKeys {
    const char* input;
    std::vector<SDL_Keycode> keys;
    std::vector<SDL_GameControllerButton> pads;
};

// The number pad lies as the stick's directions, its corners pushing two at once.
const DefaultKeys kDefaults[] = {
    {"CROSS", {SDLK_x}, {SDL_CONTROLLER_BUTTON_A}},
    {"CIRCLE", {SDLK_c, SDLK_o}, {SDL_CONTROLLER_BUTTON_B}},
    {"SQUARE", {SDLK_z}, {SDL_CONTROLLER_BUTTON_X}},
    {"TRIANGLE", {SDLK_s}, {SDL_CONTROLLER_BUTTON_Y}},
    {"UP", {SDLK_UP}, {SDL_CONTROLLER_BUTTON_DPAD_UP}},
    {"DOWN", {SDLK_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
    {"LEFT", {SDLK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
    {"RIGHT", {SDLK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
    {"L", {SDLK_q}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER}},
    {"R", {SDLK_e}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
    {"START", {SDLK_RETURN, SDLK_KP_ENTER, SDLK_p}, {SDL_CONTROLLER_BUTTON_START}},
    {"SELECT", {SDLK_BACKSPACE, SDLK_RSHIFT}, {SDL_CONTROLLER_BUTTON_BACK}},
    {"HOME", {SDLK_ESCAPE}, {SDL_CONTROLLER_BUTTON_GUIDE}},
    {"STICK_UP", {SDLK_i, SDLK_KP_8, SDLK_KP_7, SDLK_KP_9}, {}},
    {"STICK_DOWN", {SDLK_k, SDLK_KP_2, SDLK_KP_1, SDLK_KP_3}, {}},
    {"STICK_LEFT", {SDLK_j, SDLK_KP_4, SDLK_KP_7, SDLK_KP_1}, {}},
    {"STICK_RIGHT", {SDLK_l, SDLK_KP_6, SDLK_KP_9, SDLK_KP_3}, {}},
};

// Each row is one input's list. A value found in several rows sets several bits, so SDLK_KP_7,
// listed under STICK_UP and STICK_LEFT, yields both.
template <typename T>
InputSet inputsHolding(const std::vector<std::vector<T>>& table, T wanted) {
    InputSet set = 0;
    for (size_t i = 0; i < table.size(); ++i)
        if (std::find(table[i].begin(), table[i].end(), wanted) != table[i].end()) set |= InputSet{1} << i;
    return set;
}

// Turns a summed push into a stick byte: negative gives 0 and positive gives 255. Zero gives the
// rest value 128, whether from no push or from two opposite pushes cancelling.
uint8_t axis(int push) { return push < 0 ? 0 : push > 0 ? 255 : 128; }

template <typename T, typename Name>
std::string joined(const std::vector<T>& items, Name name) {
    std::string text;
    // The separator goes only between items; an empty list prints as "-" so the column is never
    // blank.
    for (const T& item : items) text += (text.empty() ? "" : ", ") + name(item);
    return text.empty() ? "-" : text;
}

} // namespace

const std::vector<ConsoleInput>& consoleInputs() { return kInputs; }

std::optional<size_t> consoleInputNamed(const std::string& name) {
    for (size_t i = 0; i < kInputs.size(); ++i)
        if (name == kInputs[i].name) return i;
    return std::nullopt;
}

Bindings Bindings::defaults() {
    Bindings b;
    b.keys.resize(kInputs.size());
    b.pads.resize(kInputs.size());
    for (const DefaultKeys& d : kDefaults) {
        // Every name in kDefaults must also be in kInputs, since the optional is dereferenced
        // without a check. Inputs missing from kDefaults keep empty lists.
        const size_t i = *consoleInputNamed(d.input);
        b.keys[i] = d.keys;
        b.pads[i] = d.pads;
    }
    return b;
}

InputSet Bindings::inputsOfKey(SDL_Keycode key) const { return inputsHolding(keys, key); }

InputSet Bindings::inputsOfPadButton(SDL_GameControllerButton button) const { return inputsHolding(pads, button); }

uint32_t buttonsOf(InputSet inputs) {
    uint32_t buttons = 0;
    for (size_t i = 0; i < kInputs.size(); ++i)
        if (inputs & (InputSet{1} << i)) buttons |= kInputs[i].button;
    // HOME is cleared from the console's buttons; homeIn reports it to the host separately.
    return buttons & ~uint32_t{PSP_CTRL_HOME};
}

void stickOf(InputSet inputs, uint8_t& x, uint8_t& y) {
    int dx = 0, dy = 0;
    for (size_t i = 0; i < kInputs.size(); ++i)
        if (inputs & (InputSet{1} << i)) dx += kInputs[i].stickX, dy += kInputs[i].stickY;
    x = axis(dx);
    y = axis(dy);
}

bool homeIn(InputSet inputs) { return inputs & (InputSet{1} << *consoleInputNamed("HOME")); }

std::optional<SDL_Keycode> keyNamed(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return std::nullopt;
    return key;
}

std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name) {
    std::string lower = name;
    // Lowered first because SDL's gamepad button names are lower case ("leftshoulder"), so
    // "LeftShoulder" parses as well.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(lower.c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    return button;
}

std::string keyName(SDL_Keycode key) { return SDL_GetKeyName(key); }

std::string padButtonName(SDL_GameControllerButton button) {
    const char* name = SDL_GameControllerGetStringForButton(button);
    // SDL returns null for a button it has no name for; "?" keeps the table printable.
    return name ? name : "?";
}

std::string describeBindings(const Bindings& bindings) {
    std::string text;
    char line[512];
    // Columns are 12 and 40 wide. A longer key list pushes its row wider, and snprintf truncates
    // anything past the 512-byte buffer.
    std::snprintf(line, sizeof line, "%-12s %-40s %s\n", "console", "keyboard", "gamepad");
    text += line;
    // bindings.keys and bindings.pads must each have one entry per input, as defaults() makes
    // them.
    for (size_t i = 0; i < kInputs.size(); ++i) {
        std::snprintf(line, sizeof line, "%-12s %-40s %s\n", kInputs[i].name, joined(bindings.keys[i], keyName).c_str(),
                      joined(bindings.pads[i], padButtonName).c_str());
        text += line;
    }
    return text;
}
