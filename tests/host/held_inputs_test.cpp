// The window's keyboard and gamepad as the console's buttons and stick with the default bindings: every key and
// gamepad button of the README's table, the stick's keys and axes, and the two devices held at once.
#include "input/held_inputs.h"

#include "pspctrl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace device {
// These sit in namespace device so that EXPECT_EQ finds them by argument-dependent lookup. PrintTo
// makes a failure print the buttons in hex and the stick as numbers.
bool operator==(const PadState& a, const PadState& b) { return a.buttons == b.buttons && a.x == b.x && a.y == b.y; }
void PrintTo(const PadState& p, std::ostream* os) {
    *os << "{buttons 0x" << std::hex << p.buttons << std::dec << ", x " << int(p.x) << ", y " << int(p.y) << "}";
}
} // namespace device

namespace {

using device::PadState;

// Each case starts from a fresh HeldInputs, so keys from earlier cases never carry over. 128 on an
// axis is the stick at rest, and 0 and 255 are its edges.
TEST(HeldInputs, KeysBecomeButtonsAndTheStick) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        PadState pad;
        // Whether HOME is among the held inputs, as homeIn reports it.
        bool home = false;
    } cases[] = {
        {{}, {0, 128, 128}},
        {{SDLK_UP}, {PSP_CTRL_UP, 128, 128}},
        {{SDLK_DOWN}, {PSP_CTRL_DOWN, 128, 128}},
        {{SDLK_LEFT}, {PSP_CTRL_LEFT, 128, 128}},
        {{SDLK_RIGHT}, {PSP_CTRL_RIGHT, 128, 128}},
        {{SDLK_x}, {PSP_CTRL_CROSS, 128, 128}},
        {{SDLK_c}, {PSP_CTRL_CIRCLE, 128, 128}},
        {{SDLK_o}, {PSP_CTRL_CIRCLE, 128, 128}},
        {{SDLK_z}, {PSP_CTRL_SQUARE, 128, 128}},
        {{SDLK_s}, {PSP_CTRL_TRIANGLE, 128, 128}},
        {{SDLK_q}, {PSP_CTRL_LTRIGGER, 128, 128}},
        {{SDLK_e}, {PSP_CTRL_RTRIGGER, 128, 128}},
        {{SDLK_RETURN}, {PSP_CTRL_START, 128, 128}},
        {{SDLK_KP_ENTER}, {PSP_CTRL_START, 128, 128}},
        {{SDLK_p}, {PSP_CTRL_START, 128, 128}},
        {{SDLK_BACKSPACE}, {PSP_CTRL_SELECT, 128, 128}},
        {{SDLK_RSHIFT}, {PSP_CTRL_SELECT, 128, 128}},
        // HOME is the host's to answer (its quit question): the console never sees it.
        {{SDLK_ESCAPE}, {0, 128, 128}, true},
        {{SDLK_h}, {0, 128, 128}},
        {{SDLK_x, SDLK_LEFT, SDLK_RETURN}, {PSP_CTRL_CROSS | PSP_CTRL_LEFT | PSP_CTRL_START, 128, 128}},
        // The stick: I J K L push it to an edge, two keys to a corner, opposite keys cancel.
        {{SDLK_i}, {0, 128, 0}},
        {{SDLK_k}, {0, 128, 255}},
        {{SDLK_j}, {0, 0, 128}},
        {{SDLK_l}, {0, 255, 128}},
        {{SDLK_i, SDLK_l}, {0, 255, 0}},
        {{SDLK_j, SDLK_l}, {0, 128, 128}},
        // The number pad, laid out as the stick's directions.
        {{SDLK_KP_8}, {0, 128, 0}},
        {{SDLK_KP_2}, {0, 128, 255}},
        {{SDLK_KP_4}, {0, 0, 128}},
        {{SDLK_KP_6}, {0, 255, 128}},
        {{SDLK_KP_7}, {0, 0, 0}},
        {{SDLK_KP_9}, {0, 255, 0}},
        {{SDLK_KP_1}, {0, 0, 255}},
        {{SDLK_KP_3}, {0, 255, 255}},
    };
    const Bindings bindings = Bindings::defaults();
    for (const Case& c : cases) {
        HeldInputs held(bindings);
        for (SDL_Keycode k : c.keys) held.key(k, true);
        // Passing nullptr as the controller means only the keyboard is read.
        EXPECT_EQ(held.pad(nullptr), c.pad) << "keys " << testing::PrintToString(c.keys);
        EXPECT_EQ(homeIn(held.inputs()), c.home) << "keys " << testing::PrintToString(c.keys);
    }
}

TEST(HeldInputs, AKeyLetGoOfWhileAnotherOfItsInputStaysDownKeepsTheInput) {
    const Bindings bindings = Bindings::defaults(); // held by reference
    HeldInputs held(bindings);
    // c and o are both bound to CIRCLE. Letting go of one must not drop CIRCLE while the other is
    // still down.
    held.key(SDLK_c, true);
    held.key(SDLK_o, true);
    held.key(SDLK_c, false);
    EXPECT_EQ(held.pad(nullptr), (PadState{PSP_CTRL_CIRCLE, 128, 128}));
    held.key(SDLK_o, false);
    EXPECT_EQ(held.pad(nullptr), (PadState{0, 128, 128}));
}

// A gamepad of SDL's own making, button for button and axis for axis as SDL names them.
class VirtualGamepad : public testing::Test {
protected:
    // Creates a virtual controller with every axis and button SDL names, so the tests can set them
    // without hardware. A failed ASSERT ends SetUp with SDL's error, and the test body is then
    // skipped.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_GameControllerOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        joystick = SDL_GameControllerGetJoystick(pad);
    }
    void TearDown() override {
        // pad stays null if SetUp stopped before opening the controller.
        if (pad) SDL_GameControllerClose(pad);
        SDL_Quit();
    }
    // Sets the left stick. The update makes the new axis values visible to the next read of the
    // controller, which happens in held.pad.
    void stick(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        SDL_GameControllerUpdate();
    }

    // A member, so it outlives every HeldInputs made during a test.
    const Bindings bindings = Bindings::defaults();
    SDL_GameController* pad = nullptr;
    SDL_Joystick* joystick = nullptr;
};

// Cases with SDL_CONTROLLER_BUTTON_INVALID press no button and test only the stick. The axis range
// maps onto 0 to 255: -32768 gives 0, 32767 gives 255, and 0 gives 128. Small values such as 1500
// and -1500 read as rest.
TEST_F(VirtualGamepad, ButtonsAndTheLeftStickBecomeTheConsoles) {
    struct Case {
        SDL_GameControllerButton button;
        Sint16 x, y;
        PadState pad;
        bool home = false;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 0, 0, {PSP_CTRL_CROSS, 128, 128}},
        {SDL_CONTROLLER_BUTTON_B, 0, 0, {PSP_CTRL_CIRCLE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_X, 0, 0, {PSP_CTRL_SQUARE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_Y, 0, 0, {PSP_CTRL_TRIANGLE, 128, 128}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, 0, {PSP_CTRL_LTRIGGER, 128, 128}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 0, {PSP_CTRL_RTRIGGER, 128, 128}},
        {SDL_CONTROLLER_BUTTON_START, 0, 0, {PSP_CTRL_START, 128, 128}},
        {SDL_CONTROLLER_BUTTON_BACK, 0, 0, {PSP_CTRL_SELECT, 128, 128}},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, {0, 128, 128}, true},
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
        HeldInputs held(bindings);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) held.padButton(c.button, true);
        // The stick is set in every case, including 0 0, because the virtual joystick keeps its
        // axes from one iteration to the next.
        stick(c.x, c.y);
        EXPECT_EQ(held.pad(pad), c.pad) << "button " << c.button << ", stick " << c.x << " " << c.y;
        // GUIDE is the only case here expected to raise HOME, and it sets no console button.
        EXPECT_EQ(homeIn(held.inputs()), c.home) << "button " << c.button;
    }
}

// Keyboard and gamepad inputs combine. Buttons are ORed together. On each axis, a gamepad stick at
// rest leaves the keyboard's stick in force: i gives y 0. A gamepad pushed to 32767 gives x 255.
TEST_F(VirtualGamepad, KeyboardAndGamepadTogether) {
    struct Case {
        std::vector<SDL_Keycode> keys;
        SDL_GameControllerButton button;
        Sint16 x;
        PadState merged;
    } cases[] = {
        {{}, SDL_CONTROLLER_BUTTON_INVALID, 0, {0, 128, 128}},
        // The keyboard's stick holds while the gamepad's rests, and the other way round.
        {{SDLK_x, SDLK_i}, SDL_CONTROLLER_BUTTON_INVALID, 0, {PSP_CTRL_CROSS, 128, 0}},
        {{}, SDL_CONTROLLER_BUTTON_START, 32767, {PSP_CTRL_START, 255, 128}},
        {{SDLK_c}, SDL_CONTROLLER_BUTTON_START, 32767, {PSP_CTRL_CIRCLE | PSP_CTRL_START, 255, 128}},
        {{SDLK_x, SDLK_i}, SDL_CONTROLLER_BUTTON_START, 0, {PSP_CTRL_CROSS | PSP_CTRL_START, 128, 0}},
    };
    for (const Case& c : cases) {
        HeldInputs held(bindings);
        for (SDL_Keycode k : c.keys) held.key(k, true);
        if (c.button != SDL_CONTROLLER_BUTTON_INVALID) held.padButton(c.button, true);
        // Y is always 0, so the gamepad never moves Y and the Y value comes from the keys alone.
        stick(c.x, 0);
        EXPECT_EQ(held.pad(pad), c.merged) << "keys " << testing::PrintToString(c.keys) << ", button " << c.button;
    }
}

} // namespace
