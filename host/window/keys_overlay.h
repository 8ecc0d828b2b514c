// The window's keys, shown over the foot of the picture: once at the player's first start for a few seconds, and
// again whenever F1 is pressed, so that pause, leave, quit, full screen, mute and music can be found in the window
// itself (the window's title says F1 shows them). The letters are a small pixel font of our own, drawn at the
// console's resolution so that they scale with the picture and stay sharp.
#pragma once
#include "input/bindings.h"

#include <cstdint>
#include <string>
#include <vector>

// The lines shown: the keys bound to the console's Start, Cross and Circle and to HOME, and the window's own.
std::vector<std::string> keysOverlayLines(const Bindings& bindings);

// Draws the lines onto a console frame (480 x 272 packed ABGR): a darkened band across its foot, the letters in white.
void drawKeysOverlay(const std::vector<std::string>& lines, std::vector<uint32_t>& pixels);
