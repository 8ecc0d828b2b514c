// The main menu: owns every frame after the intro, runs the games and the credits.
#pragma once
#include "platform/input_event.h"

void loadMenu(char* dataDirectory);
// Returns true when the player chose EXIT; writes the key repeat interval (milliseconds) to use from now on.
bool menuFrame(ButtonMask buttons, int& repeatInterval);
void unloadMenu();
