// The intro's letter tiles as things that move: each waits for its start, then its springs pull it open a little
// more every frame. The intro draws the quads these functions keep up to date.
#pragma once
#include "data/title_tiles.h"

// Gives every tile its spring body and quad in the crumpled start shape; false if memory ran out (a tile without
// its blocks is never shown).
bool createTitleTiles();
void destroyTitleTiles();
// One frame of the tile at a position of the word: true when it shows this frame, its springs stepped and its quad
// moved to them; false while it still waits (the wait is counted down) or has no blocks.
bool advanceTitleTile(int position);
const TileVertex* titleTileQuad(int position);
