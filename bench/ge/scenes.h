// Two frames shaped like the game's: the intro's (translucent prisms in two depth layers around seven textured
// tiles drawn twice) and the menu's (a background copy and a line of glyph sprites).
#pragma once
#include <cstdint>

namespace scenes {

// Video memory set up as the game sets it up, textures in place, the display on.
void setUp();

// One whole frame each: list, clear, drawing, finish, sync, swap. The intro's pieces move on each frame.
void introFrame();
void menuFrame();

// The memory floor of the menu frame: a memset of the colour and depth bytes a clear touches and a memcpy of the
// background's bytes.
void memoryFloor();

// The frame last drawn (after the swap it is the display buffer), 512 pixels a row.
const uint32_t* shownFrame();

} // namespace scenes
