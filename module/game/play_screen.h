// The play screen: what the menu runs while a game is in progress. It starts a game of the chosen type, runs its
// frames or the pause screen, and owns what both game types share: the cell grid, the generator, the column
// collapse, the flying debris and the game-over screen with the name entry.
#pragma once
#include "frontend/highscore.h"
#include "platform/input_event.h"

#include <cstdint>

class TextureCache;

// Called by the menu.
void startGame(const char* dataDirectory);
// One frame; true when the play screen is to be left.
bool playScreenFrame(ButtonMask buttons, TextureCache* cache);
void setGameType(int32_t type);
// Start level 1 to 9 of the game type chosen at that moment.
void setStartLevel(int32_t level);
// What the play screen shows while a game is in progress.
enum class PlayView { Game, Pause, GameOver };
PlayView playView();

// What the music follows of the game in progress, or of the one that has just ended.
struct PlayProgress {
    int32_t gameType = 0; // 0 CLASSIC, 1 COLOR
    int32_t level = 1;
    int32_t stackHeight = 0; // CLASSIC: rows of the well the stack reaches
    int32_t countdown = 0; // COLOR: seconds left
    bool highscore = false; // the game has ended with a place in the list
};
PlayProgress playProgress();

// The cell grid both games share: 22 columns x 20 rows, row 0 at the top.
constexpr int kGridColumns = 22;
constexpr int kGridRows = 20;
enum GridCellState { CellPlain = 0, CellBorder = 1, CellMarked = 2, CellQueued = 3 };
struct GridCell {
    int32_t type; // a texture id of the menu texture list; 0 empty
    int32_t state; // a GridCellState
};
GridCell& gridCell(int column, int row);

// The shared generator, seeded from the clock at each game start.
int32_t random7();
float random1024();
// Sets the generator's state (tests and game start).
void setGameSeed(uint32_t seed);

// Removes the non-plain cells of columns 4 to 4 + count - 1 within rows 0 to rows - 1; the rest sink.
void collapseColumns(int32_t count, int32_t rows);

// Flying debris: one brick or ball that bursts from a cleared cell, falls and fades.
void spawnDebris(int32_t x, int32_t y, int32_t textureId, float size);
// Draws every debris, then moves it on.
void drawDebris();
// Frees every debris still flying (module stop).
void freeAllDebris();

// Per game type: the name-entry state of the game-over screen.
struct NameEntry {
    bool armed = true;
    int32_t cursor = 0;
    HighscoreEntry entry{};
};

// One step of the game-over darkening (255 down to 96); the colour with all four bytes equal to the brightness.
uint32_t fadeStep(uint8_t& fade);
uint32_t fadeStep(int32_t& fade);
// The game-over screen: SORRY, or WELL DONE and the name entry. True when the play screen is to be left.
// waitedFrames counts the frames of the screen's wait (0 when the game ends): for the first second, while the well
// darkens, and then until no button has been down for a quiet stretch, the screen is drawn but ignores the buttons,
// so that a press meant for the game (a Down held or mashed, a turn mashed as the stack tops out) never types,
// confirms or leaves.
bool gameOverStep(int32_t gameType, uint32_t score, int32_t place, ButtonMask buttons, int32_t& waitedFrames,
                  NameEntry& nameEntry);
