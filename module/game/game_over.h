// The rules of the game-over screen's name entry, apart from its drawing.
#pragma once
#include "game/play_screen.h"

// The game-over screen ignores the buttons for its first second, and after it for as long as the player has not let
// go: it takes its first button only once none has been down for a quiet stretch. A player still soft-dropping or
// turning as the stack tops out, a Down held or mashed, never types, confirms a name or leaves.
constexpr int32_t kGameOverWaitFrames = 60;
constexpr int32_t kGameOverQuietFrames = 20;
// Counts one frame of the wait, in which a button was down or not; true while the screen still ignores the buttons.
// A button down winds the count back to a quiet stretch before the wait's end; once over, the wait stays over.
bool gameOverWaitStep(int32_t& waitedFrames, bool buttonDown);

// Key codes of the on-screen keyboard that the name entry acts on.
constexpr int kKeyLeft = 1;
constexpr int kKeyRight = 2;
constexpr int kKeyDown = 10;

// Sets an armed entry up for a new name ("AAA" for score at place) and disarms it; false when it was not armed.
bool startNameEntry(NameEntry& nameEntry, uint32_t score, int32_t place);
// Applies one key: letters (upper-cased) and digits are typed at the cursor, which then moves right (up to the last
// position); Left and Right move the cursor; Down stores the entry in the highscore list of gameType and arms the
// entry again. True when the name was stored.
bool typeNameKey(NameEntry& nameEntry, int key, int32_t gameType);

// The game-over screen keeps track of the entry each game type hands it, so that a game left from the pause screen
// in the middle of a name entry starts its next one afresh.
void rememberNameEntry(int32_t gameType, NameEntry& nameEntry);
void rearmNameEntry(int32_t gameType);
