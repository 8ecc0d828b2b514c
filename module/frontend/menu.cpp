// PLACEHOLDER menu: until the real menu lands, a frame only clears to the menu's colour, and Cross leaves.
#include "frontend/menu.h"

#include "pspctrl.h"
#include "pspdisplay.h"
#include "pspgu.h"

namespace {
alignas(16) unsigned int menuList[262144 / sizeof(unsigned int)];
constexpr unsigned int kMenuClearColour = 0xFF1009B2;
constexpr int kMenuRepeatInterval = 250;
} // namespace

void loadMenu(char* /*dataDirectory*/) {}

bool menuFrame(ButtonMask buttons, int& repeatInterval) {
    sceGuStart(GU_DIRECT, menuList);
    sceGuClearColor(kMenuClearColour);
    sceGuClearDepth(0);
    sceGuClear(GU_COLOR_BUFFER_BIT | GU_DEPTH_BUFFER_BIT);
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    sceGuSwapBuffers();
    sceDisplayWaitVblankStart();
    repeatInterval = kMenuRepeatInterval;
    return buttons == PSP_CTRL_CROSS;
}

void unloadMenu() {}
