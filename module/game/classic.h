// The CLASSIC game: seven pieces falling into a well 14 cells wide and 16 high.
#pragma once
#include "platform/input_event.h"

#include <cstdint>

void classicStart(const char* dataDirectory);
// One frame; true when the game is finished and the play screen is to be left.
bool classicFrame(ButtonMask buttons);
// Frees the samples and closes the keyboard.
void classicShutdown();
void setClassicStartLevel(int32_t level);
// The game has ended and its game-over screen shows.
bool classicGameOver();
struct PlayProgress;
PlayProgress classicProgress();
