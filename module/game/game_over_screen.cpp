// The game-over screen: SORRY when the score misses the list, WELL DONE and the name entry when it reaches it.
#include "game/game_over.h"

#include "frontend/text.h"
#include "osk/keyboard.h"
#include "platform/input_reader.h"

#include "pspctrl.h"

namespace {
constexpr int kKeyboardX = 165;
constexpr int kKeyboardY = 82;

bool sorryScreen(ButtonMask buttons) {
    drawGameText("SORRY", 200, 82);
    drawGameText("YOU NEED MORE", 136, 122);
    drawGameText("PRACTICE TO", 152, 142);
    drawGameText("REACH THE", 168, 162);
    drawGameText("HIGHSCORE", 168, 182);
    return (buttons & PSP_CTRL_CROSS) != 0;
}

// The name is typed on the analogue stick and the face buttons, read straight from the controller. While the
// screen waits the keyboard still follows the stick, and a button held then types only once it has been let go.
int readNameKey(const SceCtrlData& sample, bool waiting) {
    if (!waiting) return readKeyboardKey(sample);
    watchKeyboard(sample);
    return 0;
}
} // namespace

bool gameOverStep(int32_t gameType, uint32_t score, int32_t place, ButtonMask buttons, int32_t& waitedFrames,
                  NameEntry& nameEntry) {
    rememberNameEntry(gameType, nameEntry);
    // The wait looks at the buttons down now, not only at the presses the main flow hands over: those come as a
    // button is let go or repeats, and a mash shows in neither while it is down.
    SceCtrlData sample{0, 0, 128, 128, {}};
    sceCtrlReadBufferPositive(&sample, 1);
    const bool waiting = gameOverWaitStep(waitedFrames, gameButtons(sample.Buttons | buttons) != 0);
    if (place == 0) return sorryScreen(waiting ? 0 : buttons);

    drawGameText("WELL DONE", 168, 22);
    drawGameText("YOU MADE IT TO", 128, 42);
    drawGameText("THE HIGHSCORE", 136, 62);
    if (startNameEntry(nameEntry, score, place)) {
        loadKeyboard();
        moveKeyboard(kKeyboardX, kKeyboardY);
    }
    const int key = readNameKey(sample, waiting);
    // The name as it stood before this frame's key.
    drawGameText(nameEntry.entry.name, 216, 242);
    if (!typeNameKey(nameEntry, key, gameType)) {
        drawKeyboard();
        return false;
    }
    // The frame that confirms the name closes the keyboard, whose images are freed before the graphics engine runs
    // this frame's display list: drawing them here would have it read freed memory.
    closeKeyboard();
    return true;
}
