// The flying debris of cleared cells as a list that the play screen draws and moves once per running frame.
#pragma once
#include <cstdint>

struct Debris {
    Debris* next;
    float x, y;   // screen position of the top-left corner
    float vx, vy; // pixels per frame
    float gravity;
    float size; // edge length in pixels, also the texture's size: 16 for bricks, 32 for balls
    int32_t textureId;
    uint8_t alpha; // 255 at birth, one less a frame down to 0
};

// The oldest debris still flying (the list runs in spawn order), or null.
const Debris* firstDebris();
// Frees the debris that has left the screen area, then moves and fades the rest by one frame.
void updateDebris();
