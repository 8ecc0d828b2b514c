// The main menu: owns every frame after the intro, runs the games and the credits.
#pragma once
#include "platform/input_event.h"

void loadMenu(char* dataDirectory);
// Returns true when the player chose EXIT; writes the key repeat interval (milliseconds) to use from now on.
bool menuFrame(ButtonMask buttons, int& repeatInterval);
void unloadMenu();

// The screen on show after the last frame: one of the menu's, the credits, or one of the play screen's. The main
// flow tells them apart so that a press ends on the screen where it began.
enum class ShownScreen { Main, GameType, Level, Instructions, Credits, Highscore, Game, Pause, GameOver };
ShownScreen shownScreen();
