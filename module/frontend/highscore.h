// The ten best scores of each game type, kept in one 240-byte block and in the file "highscore.dat".
#pragma once
#include <cstdint>

// 12 bytes, the same in memory and in the file.
struct HighscoreEntry {
    uint32_t score;
    char name[4]; // three characters and a NUL
    int32_t place; // the place the entry took when it was inserted
};

constexpr int kHighscoreGameTypes = 2; // 0 CLASSIC, 1 COLOR
constexpr int kHighscoreEntries = 10;

// Reads the table from "<dataDirectory>/highscore.dat", or creates the file with the defaults.
void loadHighscores(const char* dataDirectory);
// The place 1 to 10 that score would take in the list of gameType, or 0 when it misses the list.
int findHighscorePlace(uint32_t score, int gameType);
// Entry at place 1 to 10 of gameType.
HighscoreEntry highscoreEntry(int place, int gameType);
// Inserts entry at entry.place (from findHighscorePlace) and saves the whole table.
void insertHighscore(const HighscoreEntry& entry, int gameType);
// Fills the ten display lines from the list of gameType (the menu hands the game type chosen last).
void formatHighscoreLines(int gameType);
// Display line 0 to 9 ("%05d  %s").
const char* highscoreLine(int index);
