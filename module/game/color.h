// The COLOR game: a 7 x 8 board of balls, groups removed against a countdown.
#pragma once
#include "platform/input_event.h"

#include <cstdint>

void colorStart(const char* dataDirectory);
// One frame; true when the game is finished and the play screen is to be left.
bool colorFrame(ButtonMask buttons);
// Frees the samples and closes the keyboard.
void colorShutdown();
void setColorStartLevel(int32_t level);
// The game has ended and its game-over screen shows.
bool colorGameOver();
struct PlayProgress;
PlayProgress colorProgress();
