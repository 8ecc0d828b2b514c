// PLACEHOLDER menu: until the real menu lands, a frame only clears to the menu's colour, and Cross leaves.
#include "frontend/menu.h"

#include "pspctrl.h"
#include "platform/gu_frame.h"

namespace {
alignas(16) unsigned int menuList[262144 / sizeof(unsigned int)];
constexpr unsigned int kMenuClearColour = 0xFF1009B2;
constexpr int kMenuRepeatInterval = 250;
} // namespace

void loadMenu(char* /*dataDirectory*/) {}

bool menuFrame(ButtonMask buttons, int& repeatInterval) {
    beginFrame(menuList, kMenuClearColour);
    presentFrame();
    repeatInterval = kMenuRepeatInterval;
    return buttons == PSP_CTRL_CROSS;
}

void unloadMenu() {}
