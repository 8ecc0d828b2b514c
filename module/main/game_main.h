// The whole life of the game on "game_thread": set-up, the intro until Start, the menu (which runs the games and
// the credits) until EXIT, and the shutdown in a fixed order.
#pragma once

int gameMain();

// Draw, display and depth buffers, viewport and the drawing states every frame builds on.
void setupDisplay();
