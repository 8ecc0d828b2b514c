// The window's keyboard and gamepad as the console's buttons and stick: every key and gamepad button of the
// README's table, the stick's keys and axes, and the two devices held at once.
#include "pad_mapping.h"

#include "pspctrl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace device {
// Declared in namespace device so that EXPECT_EQ finds it by argument-dependent lookup; two states
// are equal only when buttons and both stick axes match.
bool operator==(const PadState& a, const PadState& b) { return a.buttons == b.buttons && a.x == b.x && a.y == b.y; }
// Lets gtest print a PadState in failure messages: buttons in hex so their bits can be read off,
// and x and y cast to int so byte-sized values print as numbers rather than characters.
void PrintTo(const PadState& p, std::ostream* os) {
    *os << "{buttons 0x" << std::hex << p.buttons << std::dec << ", x " << int(p.x) << ", y " << int(p.y) << "}";
}
} // namespace device

namespace {

using device::PadState;

TEST(PadMapping, KeysBecomeButtonsAndTheStick) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        PadState pad;
    } cases[] = {
        {{}, {0, 128, 128}},
        {{SDL_SCANCODE_UP}, {PSP_CTRL_UP, 128, 128}},
        {{SDL_SCANCODE_DOWN}, {PSP_CTRL_DOWN, 128, 128}},
        {{SDL_SCANCODE_LEFT}, {PSP_CTRL_LEFT, 128, 128}},
        {{SDL_SCANCODE_RIGHT}, {PSP_CTRL_RIGHT, 128, 128}},
        {{SDL_SCANCODE_X}, {PSP_CTRL_CROSS, 128, 128}},
        {{SDL_SCANCODE_C}, {PSP_CTRL_CIRCLE, 128, 128}},
        {{SDL_SCANCODE_Z}, {PSP_CTRL_SQUARE, 128, 128}},
        {{SDL_SCANCODE_S}, {PSP_CTRL_TRIANGLE, 128, 128}},
        {{SDL_SCANCODE_Q}, {PSP_CTRL_LTRIGGER, 128, 128}},
        {{SDL_SCANCODE_E}, {PSP_CTRL_RTRIGGER, 128, 128}},
        {{SDL_SCANCODE_RETURN}, {PSP_CTRL_START, 128, 128}},
        {{SDL_SCANCODE_KP_ENTER}, {PSP_CTRL_START, 128, 128}},
        {{SDL_SCANCODE_BACKSPACE}, {PSP_CTRL_SELECT, 128, 128}},
        {{SDL_SCANCODE_RSHIFT}, {PSP_CTRL_SELECT, 128, 128}},
        {{SDL_SCANCODE_H}, {PSP_CTRL_HOME, 128, 128}},
        {{SDL_SCANCODE_X, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN},
         {PSP_CTRL_CROSS | PSP_CTRL_LEFT | PSP_CTRL_START, 128, 128}},
        // The stick: I J K L push it to an edge, two keys to a corner, opposite keys cancel.
        {{SDL_SCANCODE_I}, {0, 128, 0}},
        {{SDL_SCANCODE_K}, {0, 128, 255}},
        {{SDL_SCANCODE_J}, {0, 0, 128}},
        {{SDL_SCANCODE_L}, {0, 255, 128}},
        {{SDL_SCANCODE_I, SDL_SCANCODE_L}, {0, 255, 0}},
        {{SDL_SCANCODE_J, SDL_SCANCODE_L}, {0, 128, 128}},
        // The number pad, laid out as the stick's directions.
        {{SDL_SCANCODE_KP_8}, {0, 128, 0}},
        {{SDL_SCANCODE_KP_2}, {0, 128, 255}},
        {{SDL_SCANCODE_KP_4}, {0, 0, 128}},
        {{SDL_SCANCODE_KP_6}, {0, 255, 128}},
        {{SDL_SCANCODE_KP_7}, {0, 0, 0}},
        {{SDL_SCANCODE_KP_9}, {0, 255, 0}},
        {{SDL_SCANCODE_KP_1}, {0, 0, 255}},
        {{SDL_SCANCODE_KP_3}, {0, 255, 255}},
    };
    for (const Case& c : cases) {
        // The array has the shape of SDL's keyboard state, one byte per scancode; it is zeroed so
        // only the case's keys read as held.
        Uint8 keys[SDL_NUM_SCANCODES] = {};
        for (SDL_Scancode k : c.keys) keys[k] = 1;
        // Each case compares the whole PadState, so a key that also set a stray button or moved
        // the stick fails the case.
        EXPECT_EQ(padFromKeyboard(keys), c.pad) << "keys " << testing::PrintToString(c.keys);
    }
}

// A gamepad of SDL's own making, button for button and axis for axis as SDL names them.
class VirtualGamepad : public testing::Test {
protected:
    // The virtual device has as many axes and buttons as SDL's controller enums and no hats. Each
    // SDL_GameControllerButton or axis value therefore indexes the virtual button or axis of the
    // same number, and the game-controller type lets SDL open it as a controller.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_GameControllerOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        // Virtual buttons and axes are set through the joystick, so its handle is kept next to the
        // controller's.
        joystick = SDL_GameControllerGetJoystick(pad);
    }
    void TearDown() override {
        // pad stays null when SetUp stopped before opening it; SDL_Quit runs either way, so the
        // next test starts SDL afresh.
        if (pad) SDL_GameControllerClose(pad);
        SDL_Quit();
    }
    // Every button except the given one is released first, so a case never inherits the previous
    // case's button; with SDL_CONTROLLER_BUTTON_INVALID (-1) no index matches and all are up.
    // SDL_GameControllerUpdate must come last, or the controller would still report the old
    // values.
    void set(SDL_GameControllerButton button, bool down, Sint16 x, Sint16 y) {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            SDL_JoystickSetVirtualButton(joystick, b, b == button && down);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        SDL_GameControllerUpdate();
    }

    SDL_GameController* pad = nullptr;
    SDL_Joystick* joystick = nullptr;
};

// The cases run in order on the same virtual device; set clears the previous case's button, so
// each expected state holds exactly one button or none. The stick cases map -32768 to 0, 32767 to
// 255 and 0 to 128.
TEST_F(VirtualGamepad, ButtonsAndTheLeftStickBecomeTheConsoles) {
    struct Case {
        SDL_GameControllerButton button;
        Sint16 x, y;
        PadState pad;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 0, 0, {PSP_CTRL_CROSS, 128, 128}},
        {SDL_CONTROLLER_BUTTON_B, 0, 0, {PSP_CTRL_CIRCLE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_X, 0, 0, {PSP_CTRL_SQUARE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_Y, 0, 0, {PSP_CTRL_TRIANGLE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, {PSP_CTRL_LTRIGGER, 128, 128}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, {PSP_CTRL_RTRIGGER, 128, 128}},
        {SDL_CONTROLLER_BUTTON_START, 0, 0, {PSP_CTRL_START, 128, 128}},
        {SDL_CONTROLLER_BUTTON_BACK, 0, 0, {PSP_CTRL_SELECT, 128, 128}},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, {PSP_CTRL_HOME, 128, 128}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 0, {PSP_CTRL_UP, 128, 128}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, {PSP_CTRL_DOWN, 128, 128}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, {PSP_CTRL_LEFT, 128, 128}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 0, {PSP_CTRL_RIGHT, 128, 128}},
        {SDL_CONTROLLER_BUTTON_INVALID, -32768, -32768, {0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_INVALID, 32767, 32767, {0, 255, 255}},
        {SDL_CONTROLLER_BUTTON_INVALID, 0, -32768, {0, 128, 0}},
        {SDL_CONTROLLER_BUTTON_INVALID, 1500, -1500, {0, 128, 128}}, // inside the dead zone
    };
    for (const Case& c : cases) {
        set(c.button, true, c.x, c.y);
        // padFromController reads the opened controller, not the raw joystick.
        EXPECT_EQ(padFromController(pad), c.pad) << "button " << c.button << ", stick " << c.x << " " << c.y;
    }
}

TEST(PadMapping, KeyboardAndGamepadTogether) {
    // The cases show how mergePads combines the two devices: the button bits are joined with a
    // bitwise OR, and an axis that one device pushes off 128 keeps that value when the other
    // device leaves it at 128. For example, a keyboard y of 0 with a gamepad y of 128 merges to 0.
    const PadState rest{}, keyboardUp{PSP_CTRL_CROSS, 128, 0}, gamepadRight{PSP_CTRL_START, 255, 128};
    struct Case {
        PadState keyboard, gamepad, merged;
    } cases[] = {
        {rest, rest, rest},
        {keyboardUp, rest, keyboardUp},
        {rest, gamepadRight, gamepadRight},
        {{PSP_CTRL_CIRCLE, 128, 128}, gamepadRight, {PSP_CTRL_CIRCLE | PSP_CTRL_START, 255, 128}},
        {keyboardUp, {PSP_CTRL_START, 128, 128}, {PSP_CTRL_CROSS | PSP_CTRL_START, 128, 0}},
    };
    for (const Case& c : cases) {
        // Both inputs are printed through PrintTo, so a failure shows which pair was merged.
        EXPECT_EQ(mergePads(c.keyboard, c.gamepad), c.merged)
            << "keyboard " << testing::PrintToString(c.keyboard) << ", gamepad " << testing::PrintToString(c.gamepad);
    }
}

} // namespace
