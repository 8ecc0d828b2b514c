// The intro screen: shown from start-up until the player presses Start.
#pragma once

void loadIntro(const char* dataDirectory);
void introFrame();
void unloadIntro();
