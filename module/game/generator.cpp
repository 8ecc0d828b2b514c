// The generator both games share: the linear congruential step of the C standard's sample rand(), so that a game
// started at the same clock tick deals the same pieces, bricks and balls.
#include "game/play_screen.h"

namespace {
uint32_t gameSeed = 114343;

uint32_t nextDraw() {
    gameSeed = gameSeed * 1103515245u + 12345u; // unsigned: wraps modulo 2^32
    return gameSeed >> 16;
}
} // namespace

void setGameSeed(uint32_t seed) { gameSeed = seed; }

int32_t random7() { return static_cast<int32_t>(nextDraw() % 7); }

float random1024() { return static_cast<float>(nextDraw() & 0x3FF); }
