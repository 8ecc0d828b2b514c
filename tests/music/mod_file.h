// Small tracker modules in the oldest form (MOD) made by the tests, standing in for a player's own songs.
#pragma once
#include <string>

// A song of the given channels (4 to 32) whose first channel strikes one looped note at its first row and never
// lets it go; the song ends after its first rows (a pattern break, then no further pattern). A song that simply
// ends this way leaves its note sounding in the library's player.
std::string heldNoteSong(int channels);
