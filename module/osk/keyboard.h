// The on-screen keyboard: nine key cells chosen with the analogue stick, four characters per cell on the face
// buttons, letters and numbers/symbols on L, the second page while R is held.
#pragma once
#include "pspctrl.h"

// Key codes besides characters: Left 1, Right 2, Select 3, Start 4, backspace 8, Up 8, Down 10.
bool loadKeyboard();
void moveKeyboard(int x, int y);
// The input step for one controller sample: the key code, 0 for none.
int readKeyboardKey(const SceCtrlData& sample);
// Follows one sample without acting on its buttons: the stick chooses the cell and R the page, and a button held
// now types nothing until it has been let go, as after readKeyboardKey.
void watchKeyboard(const SceCtrlData& sample);
void drawKeyboard();
// Safe at any time.
void closeKeyboard();
