// The intro screen: shown from start-up until the player presses Start. Its falling pieces outlive it: the credits
// screen shows them again.
#pragma once

void loadIntro(const char* dataDirectory);
void introFrame();
void unloadIntro();

// Gives all 100 falling pieces a new start (the menu calls it when the credits are chosen).
void resetFallingPieces();
// Advances every piece one step and draws the pieces of one layer: front, those nearer than z = -3.0. The caller has
// set the projection and view, the alpha test and blending. Leaves texturing on and the depth test off.
void drawFallingPieces(bool front);
// The intro's own generator: 0 to 479.
int introRandom();
