#pragma once
// The game's music, composed here as note tables. Three themes that play on in a loop (the title screens', the
// CLASSIC game's and the COLOR game's) and two short jingles for a game's end. Every song: speed 6, no speed or
// tempo effect anywhere (the game sets the tempo itself), at most 8 channels. A theme has its kick on channel 1 on
// every beat and nothing else there (the game's tests find the beat from it), and returns to its verse with a
// position jump on the last row of its last pattern; in the games' themes channel 8 holds the danger part, which
// the game mutes unless the player is in danger, and nothing the song needs. A jingle ends every channel with a
// key-off early enough for the notes to die away before its last row.
#include "XmFile.h"

XmModule titleSong();      // 108 BPM, calm and inviting
XmModule classicSong();    // 120 BPM, driving
XmModule colorSong();      // 132 BPM, bright and bouncy
XmModule gameOverSong();   // a short falling cadence
XmModule highscoreSong();  // a bright fanfare
