// What the highscore table and its file share, and two handles that only tests use.
#pragma once
#include <cstddef>

// Ten 12-byte entries of each game type: the table in memory and the file alike.
constexpr std::size_t kHighscoreTableBytes = 240;

// Forms the path of "highscore.dat" in dataDirectory (kept for saving) and fills table from the file; an empty or
// new file receives table as it stands. Prints what went wrong; table keeps its contents unless a whole block was read.
void readHighscoreFile(const char* dataDirectory, unsigned char* table);
// Replaces the file with table, so that a crash at any moment leaves either the old or the new table on the disk.
void writeHighscoreFile(const unsigned char* table);

// Tests: back to the built-in defaults (and their display lines cleared).
void resetHighscoreTable();
// Tests: hook is called while saving, once the new table lies flushed on the disk and before it replaces the old file.
void setHighscoreSaveHook(void (*hook)());
